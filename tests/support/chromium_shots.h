#pragma once

// Screenshots of local files in headless Chromium for the tests that compare our output with a browser.
// One browser serves the whole test program (tests/player/support/shots_server.js, through node and the
// player tests' puppeteer-core); where node or that package is missing, each picture starts Chromium on
// its own command line, as before.

#include <QString>

namespace zbtest {

constexpr const char* kChromium = "/usr/bin/chromium";

// Renders the file (an absolute path) in a width x height viewport and saves the screenshot as png.
// Returns what went wrong, or an empty text.
QString ChromiumScreenshot(const QString& file, int width, int height, const QString& png);

}  // namespace zbtest
