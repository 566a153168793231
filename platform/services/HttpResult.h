#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom, R G B A
};

struct HttpResult {
    enum class Status { Pending, Ok, HttpError, NetworkError, TooLarge, DecodeError };
    Status status = Status::Pending;
    int httpCode = 0;    // 0 when no answer came (network error)
    std::string text;    // the body of a text request, and of any HTTP error (a 404 page is kept)
    std::string error;   // what went wrong, for the log and for tests
    Picture picture;     // a picture request's decoded picture
};

}  // namespace engine
