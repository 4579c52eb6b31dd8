// What the metrics endpoint parses itself: the address to serve on, the Authorization header, the users file,
// and the table that drops connections whose request has not arrived in time.

#include "exporter/auth_file.h"
#include "exporter/basic_auth_check.h"
#include "exporter/basic_auth_header.h"
#include "exporter/connection_deadlines.h"
#include "exporter/metrics_server.h"
#include "metrics_endpoint/test_credentials.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace {

TEST(MetricsAddress, TakesIpv4AndBracketedIpv6AndNamesEachFault)
{
    struct Case {
        const char* text;
        bool accepted;
        const char* address;
        uint16_t port;
    };
    constexpr Case kCases[] = {
        {"", true, "127.0.0.1", kDefaultMetricsPort},
        {"0.0.0.0:9999", true, "0.0.0.0", 9999},
        {":8080", true, "127.0.0.1", 8080},
        {"[::1]:10180", true, "::1", 10180},
        {"[::]:0", true, "::", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"127.0.0.1:80x", false, "", 0},
        {"127.0.0.1:-1", false, "", 0},
        {"localhost:80", false, "", 0},
        {"::1:80", false, "", 0},
        {"[127.0.0.1]:80", false, "", 0},
        {"10180", false, "", 0},
        {"1.2.3.4.5:80", false, "", 0},
    };
    for (const Case& c : kCases) {
        MetricsServerOptions options;
        std::string error;
        EXPECT_EQ(parseMetricsAddress(c.text, options, &error), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(options.address, c.address) << c.text;
            EXPECT_EQ(options.port, c.port) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
            EXPECT_EQ(options.port, kDefaultMetricsPort) << c.text << ": a refused text changed the options";
        }
    }
}

TEST(BasicAuthHeader, DecodesWellFormedHeadersOnly)
{
    // "prometheus:pa:ss" in base64: the password may hold colons, the user may not.
    const auto credential = exporter::parseBasicAuthorization("Basic cHJvbWV0aGV1czpwYTpzcw==");
    ASSERT_TRUE(credential);
    EXPECT_EQ(credential->user, "prometheus");
    EXPECT_EQ(credential->password, "pa:ss");
    EXPECT_TRUE(exporter::parseBasicAuthorization("basic cHJvbWV0aGV1czpwYTpzcw=="));  // the scheme in any case
    EXPECT_EQ(exporter::parseBasicAuthorization("Basic dTo=")->password, "");            // "u:"

    for (const char* bad : {"", "Basic", "Basic ", "Bearer cHJvbWV0aGV1czpwYTpzcw==", "Basiccm9vdDp4",
                            "Basic cHJvbWV0aGV1cw==",  // no colon
                            "Basic OnBhc3M=",          // ":pass", no user
                            "Basic cHJvbWV0aGV1czpwYTpzcw=", "Basic cHJvbWV0aGV1czpwYTpzcw===",
                            "Basic cHJv!WV0aGV1czpwYTpzcw==", "Basic dTp=" /* stray bits after the last byte */}) {
        EXPECT_FALSE(exporter::parseBasicAuthorization(bad)) << bad;
    }
    EXPECT_FALSE(exporter::parseBasicAuthorization("Basic " + std::string(8192, 'A')));
    EXPECT_EQ(exporter::decodeBase64("TWFu"), "Man");
    EXPECT_EQ(exporter::decodeBase64("TWE="), "Ma");
    EXPECT_EQ(exporter::decodeBase64(""), "");
}

TEST(AuthFile, ReadsUserBcryptLinesAndNamesTheFaultyLine)
{
    const std::string hash = "$2b$05$abcdefghijklmnopqrstuu" + std::string(31, 'x');
    std::vector<exporter::AuthUser> users;
    std::string error;
    ASSERT_TRUE(exporter::parseAuthFile("# scrapers\n\nprometheus:" + hash + "\r\ngrafana:" + hash, users, &error))
        << error;
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].user, "prometheus");
    EXPECT_EQ(users[0].bcryptHash, hash);
    EXPECT_EQ(users[1].user, "grafana");

    const std::pair<std::string, std::string> kFaults[] = {
        {"prometheus:plaintext\n", "line 1 is not user:bcrypt-hash"},
        {"# ok\n:" + hash + "\n", "line 2 is not user:bcrypt-hash"},
        {"prometheus:" + hash.substr(0, 59) + "\n", "line 1 is not user:bcrypt-hash"},
        {"prometheus:$1$" + hash.substr(3) + "\n", "line 1 is not user:bcrypt-hash"},
        {"no colon\n", "line 1 is not user:bcrypt-hash"},
        {"# only a comment\n", "it names no user"},
    };
    for (const auto& [text, message] : kFaults) {
        EXPECT_FALSE(exporter::parseAuthFile(text, users, &error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

TEST(BasicAuthCheck, AllowsTheRightPasswordOnlyAndRemembersIt)
{
    const std::string hash = bcryptHash("scrape-secret");
    ASSERT_FALSE(hash.empty());
    EXPECT_TRUE(exporter::bcryptMatches("scrape-secret", hash));
    EXPECT_FALSE(exporter::bcryptMatches("scrape-secreT", hash));
    EXPECT_FALSE(exporter::bcryptMatches("scrape-secret", "not a hash"));

    exporter::BasicAuthCheck check({{"prometheus", hash}});
    const std::string right = "Basic cHJvbWV0aGV1czpzY3JhcGUtc2VjcmV0";  // prometheus:scrape-secret
    EXPECT_TRUE(check.allows(right));
    EXPECT_TRUE(check.allows(right));  // from memory
    EXPECT_FALSE(check.allows("Basic cHJvbWV0aGV1czpzY3JhcGUtc2VjcmVU"));  // prometheus:scrape-secreT
    EXPECT_FALSE(check.allows("Basic Z3JhZmFuYTpzY3JhcGUtc2VjcmV0"));      // grafana:scrape-secret
    EXPECT_FALSE(check.allows(""));
}

TEST(ConnectionDeadlines, ShutsDownOnlyConnectionsStillWaitingPastTheLimit)
{
    using Clock = exporter::ConnectionDeadlines::Clock;
    int slow[2], served[2], idleAgain[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, slow), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, served), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, idleAgain), 0);
    const int a = 1, b = 2, c = 3;  // stand-ins for the library's connections

    exporter::ConnectionDeadlines deadlines(std::chrono::seconds(10));
    deadlines.opened(&a, slow[0]);
    deadlines.opened(&b, served[0]);
    deadlines.opened(&c, idleAgain[0]);
    deadlines.requestArrived(&b);
    deadlines.requestArrived(&c);
    deadlines.requestFinished(&c);  // waits for its next request from now

    EXPECT_EQ(deadlines.dropOverdue(Clock::now() + std::chrono::seconds(5)), 0);
    EXPECT_EQ(deadlines.dropOverdue(Clock::now() + std::chrono::seconds(11)), 2);
    EXPECT_EQ(deadlines.dropOverdue(Clock::now() + std::chrono::seconds(12)), 0);  // each only once
    char byte;
    EXPECT_EQ(recv(slow[1], &byte, 1, MSG_DONTWAIT), 0);       // end of file: shut down
    EXPECT_EQ(recv(idleAgain[1], &byte, 1, MSG_DONTWAIT), 0);
    EXPECT_EQ(recv(served[1], &byte, 1, MSG_DONTWAIT), -1);     // still open, nothing to read
    deadlines.closed(&a);
    deadlines.closed(&b);
    deadlines.closed(&c);
    for (int fd : {slow[0], slow[1], served[0], served[1], idleAgain[0], idleAgain[1]})
        close(fd);
}

}  // namespace
