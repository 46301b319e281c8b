// A history server's URL: read as PostgreSQL's client library reads it,
// each part percent-decoded; one with a password, a malformed one and one
// with a parameter that is not passed on are refused, and a refusal never
// repeats the password.
#include <gtest/gtest.h>

#include <string>

#include "history/serverurl.h"

using namespace history;

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

TEST(ServerUrlTest, GoodUrlsReadPartByPart) {
    struct Case {
        const char* text;
        ServerUrl url;
        const char* options;  // the driver's options
    };
    const Case cases[] = {
        {"postgresql://station@club.example/history",
         {"station", "club.example", std::nullopt, "history", {}},
         ""},
        {"postgresql://station@10.0.0.5:5433/history?sslmode=require",
         {"station", "10.0.0.5", 5433, "history", {{"sslmode", "require"}}},
         "sslmode='require'"},
        {"postgres://station@[fe80::1]:6000/history",
         {"station", "fe80::1", 6000, "history", {}},
         ""},
        {"POSTGRESQL://Range%20One@%2Fvar%2Frun%2Fpostgresql/club%2Fhistory",
         {"Range One", "/var/run/postgresql", std::nullopt, "club/history", {}},
         ""},
        {"postgresql://station@/history", {"station", "", std::nullopt, "history", {}}, ""},
        {"postgresql://station@/history?host=%2Ftmp%2Fsock&port=5439",
         {"station", "/tmp/sock", 5439, "history", {}},
         ""},
        {"postgresql://s%C3%A9bastien@club/h?application_name=it%27s%20a%20%5Cstation&"
         "connect_timeout=5&sslmode=verify-full&sslrootcert=%2Fetc%2Fclub.pem",
         {"sébastien",
          "club",
          std::nullopt,
          "h",
          {{"application_name", "it's a \\station"},
           {"connect_timeout", "5"},
           {"sslmode", "verify-full"},
           {"sslrootcert", "/etc/club.pem"}}},
         "application_name='it\\'s a \\\\station' connect_timeout='5' sslmode='verify-full' "
         "sslrootcert='/etc/club.pem'"},
        // A host given as a parameter, with a colon in it but no address.
        {"postgresql://station@/db?host=odd%3Aname",
         {"station", "odd:name", std::nullopt, "db", {}},
         ""},
        {"postgresql://station@club/history?sslmode=disable&",
         {"station", "club", std::nullopt, "history", {{"sslmode", "disable"}}},
         "sslmode='disable'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ServerUrlReading reading = readServerUrl(c.text);
        ASSERT_TRUE(reading.url) << reading.refusal;
        EXPECT_TRUE(reading.refusal.empty());
        EXPECT_EQ(*reading.url, c.url);
        EXPECT_EQ(connectOptions(*reading.url), c.options);
        EXPECT_TRUE(namesServer(c.text));
        // Written out again, it reads back the same.
        const ServerUrlReading again = readServerUrl(urlText(*reading.url));
        ASSERT_TRUE(again.url) << urlText(*reading.url) << ": " << again.refusal;
        EXPECT_EQ(*again.url, c.url);
    }
}

TEST(ServerUrlTest, RefusedUrlsSayWhyAndNeverRepeatThePassword) {
    struct Case {
        const char* text;
        const char* why;  // in the refusal
    };
    const Case cases[] = {
        {"postgresql://station:s3cret@club/history", "carries a password"},
        {"postgresql://station:@club/history", "carries a password"},
        {"postgresql://station@club/history?password=s3cret", "carries a password (password)"},
        {"postgresql://station@club/history?sslpassword=s3cret", "carries a password"},
        {"postgresql://station@club/history?sslmode=require&color=blue",
         "parameter color is not one of PostgreSQL's connection parameters"},
        {"postgresql://station@club/history?client_encoding=LATIN1", "client_encoding is not one"},
        {"postgresql://station@club/history?user=other", "names what the URL itself names"},
        {"postgresql://station@club/history?dbname=other", "names what the URL itself names"},
        {"postgresql://station@club/history?sslmode=require&sslmode=disable",
         "names sslmode twice"},
        {"postgresql://station@club:5432/history?port=5433", "names port twice"},
        {"postgresql://station@club/history?host=%2Ftmp", "names host twice"},
        {"postgresql://station@club/history?application_name=a%3Bb", "holds a ;"},
        {"postgresql://station@club/history?sslmode", "is not NAME=VALUE"},
        {"postgresql://station@club/history?&sslmode=require", "an empty parameter"},
        {"postgresql://club/history", "names no user"},
        {"postgresql://@club/history", "names no user"},
        {"postgresql://station@club", "names no database"},
        {"postgresql://station@club/", "names no database"},
        {"postgresql://station@club:0/history", "port is not a number"},
        {"postgresql://station@club:65536/history", "port is not a number"},
        {"postgresql://station@club:54x/history", "port is not a number"},
        {"postgresql://station@[fe80::1/history", "[ without its ]"},
        {"postgresql://station@[fe80::1]x/history", "after the host's ]"},
        {"postgresql://station@one,two/history", "more than one host"},
        {"postgresql://sta%2tion@club/history", "not followed by two hex digits"},
        {"postgresql://station@club/hist%", "not followed by two hex digits"},
        {"postgresql://sta%00tion@club/history", "control character"},
        {"postgresql://station@club/%FF%FE", "not UTF-8"},
        {"postgresql://station@club/my history", "space or a control character"},
        {"postgresql://station@club/history#top", "has a #"},
        {"mysql://station@club/history", "starts with postgresql://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ServerUrlReading reading = readServerUrl(c.text);
        EXPECT_FALSE(reading.url);
        EXPECT_NE(reading.refusal.find(c.why), std::string::npos) << reading.refusal;
        EXPECT_EQ(reading.refusal.find("s3cret"), std::string::npos) << reading.refusal;
    }
}

TEST(ServerUrlTest, OnlyAPostgresqlSchemeNamesAServer) {
    EXPECT_TRUE(namesServer("postgresql://x"));
    EXPECT_TRUE(namesServer("PostgreSQL://x"));
    EXPECT_TRUE(namesServer("postgres://x"));
    EXPECT_FALSE(namesServer("postgresql:/x"));
    EXPECT_FALSE(namesServer("/home/ann/postgresql://history.sqlite"));
    EXPECT_FALSE(namesServer("history.sqlite"));
    EXPECT_FALSE(namesServer(""));
    EXPECT_TRUE(isPassedParameter("sslmode"));
    EXPECT_FALSE(isPassedParameter("password"));
    EXPECT_FALSE(isPassedParameter("SSLMODE"));
}

TEST(ServerUrlTest, AValueIsQuotedAsTheClientLibraryReadsIt) {
    EXPECT_EQ(quotedValue(""), "''");
    EXPECT_EQ(quotedValue("plain"), "'plain'");
    EXPECT_EQ(quotedValue("a b"), "'a b'");
    EXPECT_EQ(quotedValue("it's"), "'it\\'s'");
    EXPECT_EQ(quotedValue("C:\\key"), "'C:\\\\key'");
    EXPECT_EQ(quotedValue("x' password='y"), "'x\\' password=\\'y'");
}

}  // namespace
