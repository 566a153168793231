// The remote documents: ads status (a decimal number), banner status, and a link document's body
// on its way to the URL opener.
#include <cstdint>
#include <string>

#include "ads/RemoteText.h"
#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::setQuiet(true);
    engine::UrlOpener::setRecordOnly(true);
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    RemoteText::parseDecimal(body);
    RemoteText::forLog(body);
    const std::string link = RemoteText::linkOf(body);
    if (RemoteText::isWebAddress(link)) engine::UrlOpener::open(link);
    engine::UrlOpener::clearOpened();
    engine::Log::clear();
    return 0;
}
