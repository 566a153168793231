/*
 * Builds small picture files byte by byte and checks that PictureDecoder reads sizes from headers,
 * refuses oversized or broken input with the output left empty, and decodes GIFs to the same
 * pixels as SDL_image. The status separates TooLarge from DecodeError, and the error text names
 * the offending size. The last test turns to ImageLibrary, which reports a library it cannot use
 * through an empty result and a log line.
 */
#include "platform/services/PictureDecoder.h"

#include "platform/core/Log.h"
#include "platform/services/ImageLibrary.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace engine;

namespace {
// Gives the first 29 bytes of a PNG, up to the end of the header fields, with no checksum and no
// image data. That is enough for readHeader to succeed, while decode must fail on it.
std::string png(uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The explicit length keeps the leading zero bytes; built from a plain C string, the text
    // would end at the first one.
    b += std::string("\0\0\0\x0dIHDR", 8);
    // Both numbers are written highest byte first: 640 is 0x0280, so it becomes 00 00 02 80.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}
}  // namespace

TEST(PictureDecoder, SizesAreReadFromHeaders) {
    struct Case { const char* label; std::string bytes; const char* type; int w, h; };
    // The frame stores its height before its width: 02 00 is 512 and 03 00 is 768. A reader that
    // swaps them fails the 768x512 case.
    const char jpegBytes[] = "\xFF\xD8"                                                    // start of image
                             "\xFF\xE0\x00\x10JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00"  // APP0
                             "\xFF\xFF\xC2\x00\x11\x08\x02\x00\x03\x00\x03\x01\x22\x00";   // fill, frame 768x512
    // sizeof counts the closing NUL of the literal, so one is taken off; the zeros inside the data
    // stay.
    const std::string jpeg(jpegBytes, sizeof jpegBytes - 1);
    // readHeader applies no size limit, so 100000x70000 is reported as it stands; refusing it is
    // left to decode. GIF sizes are stored lowest byte first, so 10 00 is 16.
    const Case cases[] = {
        {"png", png(640, 480), "PNG", 640, 480},
        {"huge png", png(100000, 70000), "PNG", 100000, 70000},
        {"gif", std::string("GIF89a\x10\x00\x20\x00\x00\x00\x00\x2C\0\0\0\0\x08\0\x08\0\0\x02\x01\x44\0\x3B", 28), "GIF", 16, 32},
        {"jpeg after APP0 and fill byte", jpeg, "JPG", 768, 512},
    };
    for (const auto& c : cases) {
        const auto h = PictureDecoder::readHeader(c.bytes);
        ASSERT_TRUE(h) << c.label;
        EXPECT_STREQ(h->type, c.type) << c.label;
        EXPECT_EQ(h->width, c.w) << c.label;
        EXPECT_EQ(h->height, c.h) << c.label;
    }
    // The 20-byte PNG holds the width but not the height. The 24-byte JPEG stops inside the frame
    // segment, ahead of its size, and the next one reaches the scan marker without having met a
    // frame.
    for (const std::string& bad : {std::string("not a picture"), png(1, 1).substr(0, 20), jpeg.substr(0, 24),
                                   std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::string("BM\x10\x00", 4)})
        EXPECT_FALSE(PictureDecoder::readHeader(bad));
}

TEST(PictureDecoder, OversizedHeaderIsRefusedBeforeDecoding) {
    Picture out;
    std::string error;
    // There is no image data here, so TooLarge can come only from the header check; the 16x16
    // header below passes that check and then fails as DecodeError. A zero width counts as broken,
    // not as too large.
    EXPECT_EQ(PictureDecoder::decode(png(100000, 100000), 4096, out, error), HttpResult::Status::TooLarge);
    EXPECT_NE(error.find("100000x100000"), std::string::npos);
    EXPECT_EQ(PictureDecoder::decode(png(0, 10), 4096, out, error), HttpResult::Status::DecodeError);
    EXPECT_EQ(PictureDecoder::decode(png(16, 16), 4096, out, error), HttpResult::Status::DecodeError);  // no data
    EXPECT_TRUE(out.rgba.empty());
}

// A GIF's screen size is only a hint: each frame is decoded at the size of its own descriptor.
TEST(PictureDecoder, GifFramesLargerThanTheirScreenAreRefused) {
    const std::string screen1x1("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13);
    // Frame sizes are stored lowest byte first: 30 75 is 0x7530, which is 30000.
    const std::string bigFrame("\x2C\x00\x00\x00\x00\x30\x75\x30\x75\x00", 10);  // 30000 x 30000
    const std::string smallFrame("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    const std::string pixels("\x02\x08\x4C\x01\x00\x3B\x00\x00\x00\x00\x00", 11);  // code size, one sub-block
    const std::string control("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);             // graphic control extension
    struct Case { const char* label; std::string bytes; };
    // Both screens claim 1x1, so a check of the screen size would let these through. The second
    // case has a harmless first frame, so looking at the first descriptor alone is not enough
    // either.
    const Case cases[] = {
        {"35-byte GIF with a huge first frame", screen1x1 + bigFrame + pixels + "\x3B"},
        {"huge second frame after an extension", screen1x1 + control + smallFrame + std::string("\x02\x02\x44\x01\x00", 5) + bigFrame + pixels},
    };
    // 13 bytes of header and screen, 10 of descriptor, 11 of pixel data and 1 trailer.
    ASSERT_EQ(cases[0].bytes.size(), 35u);
    for (const auto& c : cases) {
        Picture out;
        std::string error;
        EXPECT_EQ(PictureDecoder::decode(c.bytes, 4096, out, error), HttpResult::Status::TooLarge) << c.label;
        EXPECT_NE(error.find("30000x30000"), std::string::npos) << c.label << ": " << error;
        EXPECT_TRUE(out.rgba.empty()) << c.label;
    }
    // After a frame it cannot read (LZW code size 216) the loader looks for the next descriptor in
    // whatever bytes follow, past where a walk of sound blocks goes: such GIFs are not decoded at all.
    const std::string unsound[] = {
        screen1x1 + std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\xD8\x02\x00\x00", 14) + bigFrame + pixels,
        screen1x1 + std::string("\0\x31\0", 3) + bigFrame + pixels,  // stray bytes the decoder passes over
        screen1x1 + smallFrame + "\x02\x05\x44",                      // sub-blocks cut off
        screen1x1 + "\x3B",                                             // no frame
    };
    // The first two also carry the 30000x30000 descriptor, yet the answer is DecodeError and not
    // TooLarge: the walk gives up at the unsound bytes before it reaches that frame.
    for (const std::string& bytes : unsound) {
        Picture none;
        std::string why;
        EXPECT_EQ(PictureDecoder::decode(bytes, 4096, none, why), HttpResult::Status::DecodeError) << bytes.size();
        EXPECT_TRUE(none.rgba.empty());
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

// GIFs are read by our own decoder: on ordinary files it must give what the picture library gives.
TEST(PictureDecoder, GifFramesMatchThePictureLibrary) {
    for (const char* name : {"gradient.gif", "interlaced.gif", "transparent.gif"}) {
        const std::string path = std::string(POPIT_TEST_DIR) + "/services/pictures/" + name;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // A missing file reads as empty too, so stop here with the path instead of a puzzling
        // decode error.
        ASSERT_FALSE(bytes.empty()) << path;
        Picture ours;
        std::string error;
        ASSERT_EQ(PictureDecoder::decode(bytes, 4096, ours, error), HttpResult::Status::Ok) << name << ": " << error;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which is the
        // layout the comparison expects of both pictures.
        SDL_Surface* theirs = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(ours.width, theirs->w) << name;
        ASSERT_EQ(ours.height, theirs->h) << name;
        int differing = 0;
        for (int y = 0; y < theirs->h; ++y)
            for (int x = 0; x < theirs->w; ++x) {
                // Our rows are packed at four bytes a pixel, while the surface's rows are pitch
                // bytes apart and may be padded, so the two offsets are worked out differently.
                const uint8_t* a = &ours.rgba[(static_cast<size_t>(y) * ours.width + x) * 4];
                const uint8_t* b = static_cast<const uint8_t*>(theirs->pixels) + y * theirs->pitch + x * 4;
                // Two fully transparent pixels count as equal whatever their colour, since the
                // colour cannot be seen. Differences are counted so that a bad picture gives one
                // failure and not thousands.
                const bool same = a[3] == b[3] && (a[3] == 0 || (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]));
                differing += !same;
            }
        EXPECT_EQ(differing, 0) << name;
        SDL_FreeSurface(theirs);
    }
}

// Small well-formed GIFs once crashed the picture library; these came from fuzzing.
TEST(PictureDecoder, GifsThatCrashedThePictureLibraryDecodeSafely) {
    // The screen is 1x1 but the frame is 256x37 (00 01 and 25 00, lowest byte first), and the
    // result takes the frame's size. Two bytes of compressed data cannot cover its 9472 pixels, so
    // a frame whose data runs out early still decodes as Ok.
    const std::string crashed("GIF89a\x01\x00\x01\x00\x00\x00\x00\x21\xF9\x04\x01\x00\x00\x00\x00\x2C\x00\x00\x00\x00"
                              "\x00\x01\x25\x00\x00\x02\x02\xB7\x01\x00\x3B", 37);
    Picture out;
    std::string error;
    EXPECT_EQ(PictureDecoder::decode(crashed, 4096, out, error), HttpResult::Status::Ok) << error;
    EXPECT_EQ(out.width, 256);
    EXPECT_EQ(out.height, 37);
}

TEST(ImageLibrary, ALibraryThatCannotServeLeavesPicturesOffWithALogLine) {
    Log::clear();
    Log::setQuiet(true);
    struct Case {
        const char* soname;
        const char* logged;
    };
    // The two ways to fail: a library that cannot be found, and one that loads but lacks a needed
    // function.
    for (const Case& c : {Case{"libpopit-no-such-image.so.0", "cannot load libpopit-no-such-image.so.0"},
                          Case{"libz.so.1", "libz.so.1 has no IMG_LoadPNG_RW"}}) {
        EXPECT_FALSE(ImageLibrary::load(c.soname).has_value()) << c.soname;
        EXPECT_TRUE(Log::contains(c.logged)) << c.soname;
    }
    EXPECT_EQ(Log::count("pictures cannot be read or written"), 2u);
    // The failed loads above do not stop get() from returning a library.
    EXPECT_NE(ImageLibrary::get(), nullptr);
    Log::setQuiet(false);
}
