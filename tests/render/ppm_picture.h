#pragma once

#include <filesystem>

#include "render/png_picture.h"

namespace zelk::testing {

/// Reads a binary PPM (P6, as POV-Ray writes with +FP), 16-bit samples
/// brought to 8 bits. A file that cannot be read gives a picture of size 0.
RgbPicture readPpmPicture(const std::filesystem::path& path);

}  // namespace zelk::testing
