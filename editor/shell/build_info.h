#pragma once

// Settings of the build that the program shows or opens.

#include <QString>

// The program's version, as the build was told it.
QString ZorbixVersion();
// The product's home page; it goes only to the launcher, never into a command line.
QString ZorbixHomePage();
// The product's pages on the two review sites of the about box.
QString ZorbixReviewPage(int site);

// "major.minor.release Build n (64 bit)" from the build's version and build number; parts the version
// lacks, or that are no numbers, count as 0.
QString ZorbixVersionText();
// The same from given texts.
QString VersionText(const QString& version, const QString& build);
