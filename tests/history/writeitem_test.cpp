// A history write in the form the spool keeps it: every kind and cell type
// reads back as written, and bytes that are not such a write (cut short,
// changed, with more after it) read back as none.
#include <gtest/gtest.h>

#include <limits>

#include "history/writeitem.h"

using namespace history;

namespace {

WriteItem everyType() {
    WriteItem item;
    item.kind = WriteKind::Problem;
    item.cells = {{"run", std::int64_t{std::numeric_limits<std::int64_t>::max()}},
                  {"problem", std::int64_t{-1}},
                  {"wind_speed", 12.5},
                  {"true_range", -0.0},
                  {"picture", std::string("hostage")},
                  {"course_name", std::string("Dawn, \"hard\"\n\0drill", 20)},
                  {"estimate", std::monostate{}},
                  {"blob", Blob{std::string("\x00\xff", 2)}},
                  {"empty", std::string()}};
    return item;
}

TEST(WriteItemTest, EveryKindAndCellTypeReadsBackAsWritten) {
    for (const WriteKind kind : {WriteKind::Session, WriteKind::Shot, WriteKind::RunStart,
                                 WriteKind::Problem, WriteKind::RunEnd}) {
        SCOPED_TRACE(std::string(kindWord(kind)));
        WriteItem item = everyType();
        item.kind = kind;
        const std::optional<WriteItem> read = decodeWrite(encodeWrite(item));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, item);
    }
    WriteItem none;
    none.kind = WriteKind::Session;
    EXPECT_EQ(decodeWrite(encodeWrite(none)), none);
    EXPECT_EQ(*everyType().find("picture"), Cell{std::string("hostage")});
    EXPECT_EQ(everyType().find("nothing"), nullptr);
}

TEST(WriteItemTest, BytesThatAreNoWriteReadBackAsNone) {
    const std::string bytes = encodeWrite(everyType());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(decodeWrite(std::string_view(bytes).substr(0, length)));
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string unknownKind = bytes;
    unknownKind[4] = 9;
    std::string unknownType = bytes;
    unknownType[4 + 2 + 1 + 3] = 7;  // the first cell's type, after its name "run"
    std::string twice = encodeWrite(WriteItem{WriteKind::Shot, {{"id", std::int64_t{1}}}});
    twice[5] = 2;
    twice += twice.substr(6);
    const Case cases[] = {
        {"another mark", "QVW2" + bytes.substr(4)},
        {"a kind it does not know", unknownKind},
        {"a cell type it does not know", unknownType},
        {"bytes after the write", bytes + "x"},
        {"a column named twice", twice},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(decodeWrite(c.bytes));
    }
}

}  // namespace
