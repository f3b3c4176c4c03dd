#pragma once

// Settings of the build that the program shows or opens.

#include <QString>

// The program's version, as the build was told it.
QString ZorbixVersion();
// The product's home page; it goes only to the launcher, never into a command line.
QString ZorbixHomePage();
