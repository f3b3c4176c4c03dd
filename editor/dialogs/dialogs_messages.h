#pragma once

// The texts the kit's widgets show, each made in one place and translated when read (context "Dialogs").

#include <QString>

QString SDirectionHint(int tag);  // "0°" ... "315°" for tags 0 to 7, "Radial" for 8
QString SCapHint(int tag);        // "None", "Circle", "Square", "Diamond", "Arrow"
QString SMixed();                 // "(Mixed)"
QString SOK();                    // "OK"
QString SCancel();                // "Cancel"
QString SYes();                   // "Yes"
QString SNo();                    // "No"
QString SHelpButton();            // "?"
QString SCapSizeName(int value);  // "S", "M", "L", "XL" for 1 to 4
