#pragma once

namespace vantor::office::detail {

// Spreadsheet automation objects alive now.
long& liveObjects();

} // namespace vantor::office::detail
