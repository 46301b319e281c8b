// The tests' RFC 4180 reader.
#include "tests/support/core/csvreader.h"

#include <gtest/gtest.h>

namespace quelvartest {

// One index walks the text and fills field, then record, then records. Empty text gives no
// records, while a lone CRLF gives one record holding one empty field.
std::vector<std::vector<std::string>> readCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            ++i;
            while (true) {
                if (i >= text.size()) {
                    ADD_FAILURE() << "a quoted field does not end";
                    return records;
                }
                if (text[i] == '"') {
                    // Two quotes in a row stand for one, so "a""b" reads as a"b; a quote followed
                    // by anything else closes the field.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') ADD_FAILURE() << "a quote inside an unquoted field at " << i;
                field += text[i++];
            }
        }
        record.push_back(field);
        field.clear();
        // The record stays open after a comma, so a, followed by CRLF goes round again and adds an
        // empty second field.
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        // At the end of the text i equals size(), which compare accepts and finds unequal, so an
        // unended last record fails and is left out.
        if (text.compare(i, 2, "\r\n") != 0) {
            ADD_FAILURE() << "a record does not end with CRLF at " << i;
            return records;
        }
        i += 2;
        records.push_back(record);
        record.clear();
    }
    return records;
}

}  // namespace quelvartest
