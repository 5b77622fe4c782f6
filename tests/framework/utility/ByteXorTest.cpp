/*
 * Checks XorBytes, which combines a buffer in place with a repeating key: exact result bytes, a
 * round trip and empty input.
 */
#include "framework/utility/ByteXor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(ByteXorTest, KeyRepeatsFromItsFirstByte) {
    std::vector<std::uint8_t> data = {0x00, 0x00, 0x00, 0xFF, 0x0F};
    // The length is explicit. The key runs 01 02 01 02 01 over the five bytes, so FF ^ 02 gives FD
    // and 0F ^ 01 gives 0E.
    XorBytes(data, std::string_view("\x01\x02", 2));
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x01, 0x02, 0x01, 0xFD, 0x0E}));
}

TEST(ByteXorTest, SecondApplicationRestoresTheData) {
    const std::string text = "{\"coin\": 120, \"level\": 3}";
    std::vector<std::uint8_t> data = Bytes(text);
    XorBytes(data, "device-id-1234");
    EXPECT_NE(data, Bytes(text));
    XorBytes(data, "device-id-1234");
    EXPECT_EQ(data, Bytes(text));
}

TEST(ByteXorTest, EmptyKeyOrEmptyDataChangesNothing) {
    std::vector<std::uint8_t> data = Bytes("abc");
    XorBytes(data, "");
    EXPECT_EQ(data, Bytes("abc"));
    std::vector<std::uint8_t> empty;
    XorBytes(empty, "key");
    EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace framework
