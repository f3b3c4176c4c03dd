#pragma once

// The error of the SVG package: a document that cannot be read, a value that cannot be measured.

#include "platform/exception.h"

ZB_DECLARE_EXCEPTION(ESVGError, Exception)
