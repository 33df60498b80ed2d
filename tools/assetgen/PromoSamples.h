#pragma once
// Sample data for the cross-promotion features, as the maker's data server would send it: the
// app list, the sticker document, the downloaded footer, the sticker picture and app icons.
// None of it is an asset of the app: it goes to a folder of its own, which
// scripts/serve-promo-samples.sh serves on 127.0.0.1.

#include "tools/assetgen/AssetWriter.h"

#include <string>

namespace assetgen {

// The address the sample documents point at; the serving script rewrites it for other ports.
inline constexpr const char* kSampleServer = "http://127.0.0.1:8765";

void writePromoSamples(AssetWriter& out);

}  // namespace assetgen
