#pragma once

#include <QString>

// A member name that can only ever land directly inside the destination folder, on
// Windows as well as here: no separator, no drive, no "." or "..", no character or
// device name Windows refuses, no trailing dot or blank that Windows would strip.
bool IsPlainMemberName(const QString& name);
