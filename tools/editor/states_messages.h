#pragma once

// The status line's texts, each made in one place and translated when read (context "TfrmMAIN"). The
// numbers arrive already written in their display form.

#include <QString>

// "1 object selected", "%d objects selected"
QString SObjectsSelected(int count);
// "<title>, X=..  Y=..  W=..  H=..  Rotation=..°"
QString SStatusObject(const QString& title, const QString& x, const QString& y, const QString& w, const QString& h,
                      const QString& rotation);
// The same with the spotlight's hole size after the rotation.
QString SStatusSpotlight(const QString& title, const QString& x, const QString& y, const QString& w,
                         const QString& h, const QString& rotation, int holeWidth, int holeHeight);
// The same with the picture's pixel size before the rotation.
QString SStatusPicture(const QString& title, const QString& x, const QString& y, const QString& w, const QString& h,
                       int pixelWidth, int pixelHeight, const QString& rotation);
// "Zoom %d%" (the zoom button's hint).
QString SZoomHint(int percent);
