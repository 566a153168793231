#include "platform/services/PictureDecoder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
std::string png(uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}
}  // namespace

TEST(PictureDecoder, SizesAreReadFromHeaders) {
    struct Case { const char* label; std::string bytes; const char* type; int w, h; };
    const char jpegBytes[] = "\xFF\xD8"                                                    // start of image
                             "\xFF\xE0\x00\x10JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00"  // APP0
                             "\xFF\xFF\xC2\x00\x11\x08\x02\x00\x03\x00\x03\x01\x22\x00";   // fill, frame 768x512
    const std::string jpeg(jpegBytes, sizeof jpegBytes - 1);
    const Case cases[] = {
        {"png", png(640, 480), "PNG", 640, 480},
        {"huge png", png(100000, 70000), "PNG", 100000, 70000},
        {"gif", std::string("GIF89a\x10\x00\x20\x00", 10), "GIF", 16, 32},
        {"jpeg after APP0 and fill byte", jpeg, "JPG", 768, 512},
    };
    for (const auto& c : cases) {
        const auto h = PictureDecoder::readHeader(c.bytes);
        ASSERT_TRUE(h) << c.label;
        EXPECT_STREQ(h->type, c.type) << c.label;
        EXPECT_EQ(h->width, c.w) << c.label;
        EXPECT_EQ(h->height, c.h) << c.label;
    }
    for (const std::string& bad : {std::string("not a picture"), png(1, 1).substr(0, 20), jpeg.substr(0, 24),
                                   std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::string("BM\x10\x00", 4)})
        EXPECT_FALSE(PictureDecoder::readHeader(bad));
}

TEST(PictureDecoder, OversizedHeaderIsRefusedBeforeDecoding) {
    Picture out;
    std::string error;
    EXPECT_EQ(PictureDecoder::decode(png(100000, 100000), 4096, out, error), HttpResult::Status::TooLarge);
    EXPECT_NE(error.find("100000x100000"), std::string::npos);
    EXPECT_EQ(PictureDecoder::decode(png(0, 10), 4096, out, error), HttpResult::Status::DecodeError);
    EXPECT_EQ(PictureDecoder::decode(png(16, 16), 4096, out, error), HttpResult::Status::DecodeError);  // no data
    EXPECT_TRUE(out.rgba.empty());
}

// A GIF's screen size is only a hint: each frame is decoded at the size of its own descriptor.
TEST(PictureDecoder, GifFramesLargerThanTheirScreenAreRefused) {
    const std::string screen1x1("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13);
    const std::string bigFrame("\x2C\x00\x00\x00\x00\x30\x75\x30\x75\x00", 10);  // 30000 x 30000
    const std::string smallFrame("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    const std::string pixels("\x02\x08\x4C\x01\x00\x3B\x00\x00\x00\x00\x00", 11);  // code size, one sub-block
    const std::string control("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);             // graphic control extension
    struct Case { const char* label; std::string bytes; };
    const Case cases[] = {
        {"35-byte GIF with a huge first frame", screen1x1 + bigFrame + pixels + "\x3B"},
        {"huge second frame after an extension", screen1x1 + control + smallFrame + std::string("\x02\x02\x44\x01\x00", 5) + bigFrame + pixels},
    };
    ASSERT_EQ(cases[0].bytes.size(), 35u);
    for (const auto& c : cases) {
        Picture out;
        std::string error;
        EXPECT_EQ(PictureDecoder::decode(c.bytes, 4096, out, error), HttpResult::Status::TooLarge) << c.label;
        EXPECT_NE(error.find("30000x30000"), std::string::npos) << c.label << ": " << error;
        EXPECT_TRUE(out.rgba.empty()) << c.label;
    }
    // A well-formed 1 x 1 GIF with a colour table and an extension still decodes.
    const std::string tiny("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00\x21\xF9\x04\x01\x00\x00\x00\x00"
                           "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B", 43);
    Picture out;
    std::string error;
    EXPECT_EQ(PictureDecoder::decode(tiny, 4096, out, error), HttpResult::Status::Ok) << error;
    EXPECT_EQ(out.width, 1);
    EXPECT_EQ(out.height, 1);
}
