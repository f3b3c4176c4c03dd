#pragma once

// The texts of the share command (context "TfrmMAIN").

#include <QString>

QString SShareHint();                         // Smart Share
QString SUnableToShare(const QString& file);  // Unable to share "%s". An unexpected error occurred.
