// getWebIF over real loopback HTTP against scripted listeners: statuses,
// boxes during start-up, transport failures, the dump file, the proxy and
// the byte-level cases (split characters, stalls, oversized bodies).
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "app/config.h"
#include "app/globals.h"
#include "support/msgbox.h"
#include "webif_fixture.h"
#include "webif/webif.h"

namespace {

wxString U8(const char* s)
{
    return wxString::FromUTF8(s);
}

class WebIF : public WebIFTestBase {
protected:
    static void Point(int port) { UseReceiver(ScriptedServer::host(), port, port); }
    static std::string Url(int port, const std::string& path)
    {
        return "http://127.0.0.1:" + std::to_string(port) + "/web/" + path;
    }
};

std::string ReadFile(const wxString& path)
{
    std::ifstream in(path.fn_str().data(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST_F(WebIF, SendsOneAuthenticatedHttp10GetAndDecodesTheBody)
{
    ScriptedServer srv(ScriptedServer::Reply("HTTP/1.0 200 OK", "<e2>Grüße</e2>"));
    ASSERT_TRUE(srv.ok());
    Point(srv.port());
    LogCapture log;

    EXPECT_TRUE(getWebIF("powerstate?newstate=-1"));
    EXPECT_EQ(result, U8("<e2>Grüße</e2>"));

    auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].substr(0, reqs[0].find("\r\n")), "GET /web/powerstate?newstate=-1 HTTP/1.0");
    // root:zaptower
    EXPECT_NE(reqs[0].find("Authorization: Basic cm9vdDp6YXB0b3dlcg=="), std::string::npos);

    EXPECT_EQ(log.find(wxLOG_Info, wxT("Verbose: HTTP GET (")),
              wxT("Verbose: HTTP GET (") + wxString(Url(srv.port(), "powerstate?newstate=-1")) + wxT(")"));
    wxString done = log.find(wxLOG_Info, wxT("Verbose: HTTP 200 ("));
    EXPECT_TRUE(done.StartsWith(wxT("Verbose: HTTP 200 (16 Byte in "))) << done;
    EXPECT_TRUE(done.EndsWith(wxT(" Sekunden)"))) << done;
    EXPECT_TRUE(log.find(wxLOG_Error, wxString()).empty());
}

TEST_F(WebIF, NoContentIsSuccessWithEmptyResult)
{
    ScriptedServer srv({{"HTTP/1.0 204 No Content\r\n\r\n", 0}});
    Point(srv.port());
    result = wxT("vorher");
    EXPECT_TRUE(getWebIF("zap?sRef=1%3A0%3A1"));
    EXPECT_TRUE(result.empty());
}

TEST_F(WebIF, ErrorStatusesFailQuietlyOutsideStartupAndKeepTheErrorPage)
{
    // Any box here would fail the test (the default handler rejects boxes).
    for (const char* line : {"HTTP/1.0 401 Unauthorized", "HTTP/1.0 404 Not Found",
                             "HTTP/1.0 500 Internal Server Error"}) {
        ScriptedServer srv(ScriptedServer::Reply(line, "<html>Fehlerseite</html>"));
        Point(srv.port());
        SCOPED_TRACE(line);
        EXPECT_FALSE(getWebIF("getcurrent"));
        EXPECT_EQ(result, wxT("<html>Fehlerseite</html>"));
        EXPECT_FALSE(SplashHasError);
    }
}

TEST_F(WebIF, RedirectIsNotFollowed)
{
    ScriptedServer target(ScriptedServer::Reply("HTTP/1.0 200 OK", "moved here"));
    ScriptedServer srv(ScriptedServer::Reply(
        "HTTP/1.0 301 Moved Permanently", "weg",
        "Location: http://127.0.0.1:" + std::to_string(target.port()) + "/web/getcurrent\r\n"));
    Point(srv.port());
    SplashIsActive = true;
    MessageBoxRecorder rec;

    EXPECT_FALSE(getWebIF("getcurrent"));
    EXPECT_EQ(result, wxT("weg"));
    EXPECT_EQ(srv.requests().size(), 1u);
    EXPECT_TRUE(target.requests().empty());
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, wxT("Der Zugriff wurde mit Fehlercode HTTP 301 abgewiesen!"));
    EXPECT_TRUE(SplashHasError);
}

TEST_F(WebIF, StartupShowsOneBoxPerFailureAndTracksTheOutcome)
{
    SplashIsActive = true;
    MessageBoxRecorder rec;
    {
        ScriptedServer srv(ScriptedServer::Reply("HTTP/1.0 401 Unauthorized", "nein"));
        Point(srv.port());
        EXPECT_FALSE(getWebIF("deviceinfo"));
        EXPECT_TRUE(SplashHasError);
    }
    {
        ScriptedServer srv(ScriptedServer::Reply("HTTP/1.0 404 Not Found", ""));
        Point(srv.port());
        EXPECT_FALSE(getWebIF("deviceinfo"));
        EXPECT_TRUE(SplashHasError);
        ASSERT_EQ(rec.boxes().size(), 2u);
        EXPECT_EQ(rec.boxes()[1].text,
                  wxT("Die angeforderte Seite\n\n") + wxString(Url(srv.port(), "deviceinfo")) +
                      U8("\n\nwurde nicht gefunden!\n\nBitte die Version des WebInterface "
                         "überprüfen...\n"));
    }
    {
        ScriptedServer srv(ScriptedServer::Reply("HTTP/1.0 200 OK", "<ok/>"));
        Point(srv.port());
        EXPECT_TRUE(getWebIF("deviceinfo"));
        EXPECT_FALSE(SplashHasError);  // a success clears the earlier error
    }
    ASSERT_EQ(rec.boxes().size(), 2u);
    EXPECT_EQ(rec.boxes()[0].text, U8("Der Zugriff auf das WebInterface wurde verweigert!\n\n"
                                      "Bitte Benutzer und Kennwort überprüfen...\n"));
    for (const auto& b : rec.boxes()) {
        EXPECT_EQ(b.caption, wxT("Zappora E2"));
        EXPECT_TRUE(b.style & wxICON_ERROR);
    }
}

TEST_F(WebIF, TransportFailureLogsNetErrAndEmptiesResult)
{
    ScriptedServer srv(ScriptedServer::Reply("HTTP/1.0 200 OK", "voll"));
    Point(srv.port());
    ASSERT_TRUE(getWebIF("getcurrent"));
    ASSERT_EQ(result, wxT("voll"));

    int dead = UnusedLoopbackPort();
    Point(dead);
    LogCapture log;
    EXPECT_FALSE(getWebIF("getcurrent"));
    EXPECT_TRUE(result.empty());
    wxString err = log.find(wxLOG_Error, wxT("NET ERR #"));
    EXPECT_TRUE(err.StartsWith(wxT("NET ERR #07 ("))) << err;  // couldn't connect
    EXPECT_TRUE(err.EndsWith(wxT(")")));
    EXPECT_GT(err.length(), wxString(wxT("NET ERR #07 ()")).length());
    EXPECT_FALSE(SplashHasError);  // not touched outside start-up
}

TEST_F(WebIF, TransportFailureDuringStartupNamesTheReceiverAndTheConfigFile)
{
    int dead = UnusedLoopbackPort();
    Point(dead);
    SplashIsActive = true;
    MessageBoxRecorder rec;
    EXPECT_FALSE(getWebIF("deviceinfo"));
    EXPECT_TRUE(SplashHasError);
    ASSERT_EQ(rec.boxes().size(), 1u);
    const wxString& t = rec.boxes()[0].text;
    wxString head = wxString::Format(wxT("Die Verbindung zu \"http://127.0.0.1:%d\" konnte nicht "
                                         "hergestellt werden!\n\n\tFehlerursache: \""),
                                     dead);
    EXPECT_TRUE(t.StartsWith(head)) << t;
    EXPECT_TRUE(t.EndsWith(wxT("\"\n\nBitte die Netzwerkkonfiguration unter\n\n\t\"") + CFG_PATH +
                           U8("zappora.cfg\"\n\nüberprüfen oder mit dem Parameter \"--config\" "
                              "erneut starten...")))
        << t;
    EXPECT_TRUE(rec.boxes()[0].style & wxICON_ERROR);
}

TEST_F(WebIF, CharacterSplitAcrossPacketsArrivesWhole)
{
    // "Ä" = C3 84, "€" = E2 82 AC: each cut between two sends.
    ScriptedServer srv({{"HTTP/1.0 200 OK\r\n\r\n<t>\xC3", 150},
                        {"\x84</t><u>\xE2\x82", 150},
                        {"\xAC</u>", 0}});
    Point(srv.port());
    cmd_logfile = true;
    EXPECT_TRUE(getWebIF("epgnow?bRef=x"));
    EXPECT_EQ(result, U8("<t>Ä</t><u>€</u>"));
    // The dump keeps the raw bytes.
    std::string dump = ReadFile(CFG_PATH + wxT("zappora.dbg"));
    EXPECT_NE(dump.find("<t>\xC3\x84</t><u>\xE2\x82\xAC</u>"), std::string::npos);
}

TEST_F(WebIF, Latin1BytesInAReplyDoNotEmptyIt)
{
    ScriptedServer srv(ScriptedServer::Reply("HTTP/1.0 200 OK", "<e2title>K\xE4se</e2title>"));
    Point(srv.port());
    EXPECT_TRUE(getWebIF("epgnow?bRef=x"));
    EXPECT_EQ(result, U8("<e2title>Käse</e2title>"));
}

TEST_F(WebIF, DumpFileHoldsHeaderAndRawBodyOfEveryRequest)
{
    ScriptedServer one(ScriptedServer::Reply("HTTP/1.0 200 OK", "<a>1</a>"));
    ScriptedServer two(ScriptedServer::Reply("HTTP/1.0 404 Not Found", "fehlt"));
    cmd_logfile = true;
    wxString dumpPath = CFG_PATH + wxT("zappora.dbg");
    { std::ofstream(dumpPath.fn_str().data(), std::ios::trunc); }

    Point(one.port());
    EXPECT_TRUE(getWebIF("about"));
    Point(two.port());
    EXPECT_FALSE(getWebIF("gone"));
    int dead = UnusedLoopbackPort();
    Point(dead);
    EXPECT_FALSE(getWebIF("nobody"));

    std::string expected = "\n##### " + Url(one.port(), "about") + " #####\n\n<a>1</a>" +
                           "\n##### " + Url(two.port(), "gone") + " #####\n\nfehlt" +
                           "\n##### " + Url(dead, "nobody") + " #####\n\n";
    EXPECT_EQ(ReadFile(dumpPath), expected);

    // Without the option the file is left alone.
    cmd_logfile = false;
    Point(one.port());
    EXPECT_TRUE(getWebIF("about"));
    EXPECT_EQ(ReadFile(dumpPath), expected);
}

TEST_F(WebIF, StalledReplyEndsAsTransportFailure)
{
    SetWebIFLimits(1, kWebIFMaxBytes);
    // Headers and half a body, then silence far beyond the stall limit.
    ScriptedServer srv({{"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n<e2eventlist>", 60000}});
    Point(srv.port());
    LogCapture log;
    EXPECT_FALSE(getWebIF("epgbouquet?bRef=x"));
    EXPECT_TRUE(result.empty());
    EXPECT_TRUE(log.find(wxLOG_Error, wxT("NET ERR #28 (")).Length() > 0);
}

TEST_F(WebIF, SlowReplyThatKeepsDeliveringIsNotCut)
{
    SetWebIFLimits(1, kWebIFMaxBytes);
    // Runs several times the stall limit in total, never silent for long.
    std::vector<ReplyStep> steps{{"HTTP/1.0 200 OK\r\n\r\n<e2eventlist>", 250}};
    std::string expected = "<e2eventlist>";
    for (int i = 0; i < 12; ++i) {
        std::string ev = "<e2event>" + std::to_string(i) + "</e2event>";
        steps.push_back({ev, 250});
        expected += ev;
    }
    steps.push_back({"</e2eventlist>", 0});
    expected += "</e2eventlist>";
    ScriptedServer srv(steps);
    Point(srv.port());
    EXPECT_TRUE(getWebIF("epgbouquet?bRef=x"));
    EXPECT_EQ(result, wxString(expected));
}

TEST_F(WebIF, OversizedBodyIsRefused)
{
    SetWebIFLimits(kWebIFStallSeconds, 1000);
    LogCapture log;
    {
        // Announced too large.
        ScriptedServer srv(ScriptedServer::Reply("HTTP/1.0 200 OK", std::string(1001, 'x')));
        Point(srv.port());
        EXPECT_FALSE(getWebIF("movielist"));
        EXPECT_TRUE(result.empty());
    }
    {
        // Unannounced: grows past the limit while arriving.
        ScriptedServer srv({{"HTTP/1.0 200 OK\r\n\r\n" + std::string(600, 'y'), 50},
                            {std::string(600, 'y'), 0}});
        Point(srv.port());
        EXPECT_FALSE(getWebIF("movielist"));
        EXPECT_TRUE(result.empty());
    }
    int errors = 0;
    for (const auto& l : log.lines())
        errors += l.level == wxLOG_Error && l.text.StartsWith(wxT("NET ERR #"));
    EXPECT_EQ(errors, 2);
    EXPECT_FALSE(log.find(wxLOG_Error, wxT("NET ERR #23 (reply larger than 1000 bytes)")).empty());
    {
        // Exactly at the limit is fine.
        ScriptedServer srv({{"HTTP/1.0 200 OK\r\n\r\n" + std::string(1000, 'z'), 0}});
        Point(srv.port());
        EXPECT_TRUE(getWebIF("movielist"));
        EXPECT_EQ(result.length(), 1000u);
    }
}

TEST_F(WebIF, ProxyIsUsedOnlyWhenCompleteAndSwitchedOn)
{
    ScriptedServer proxy(ScriptedServer::Reply("HTTP/1.0 200 OK", "über Proxy"));
    ScriptedServer direct(ScriptedServer::Reply("HTTP/1.0 200 OK", "direkt"));
    Point(direct.port());
    config.proxy.host = wxT("127.0.0.1");
    config.proxy.port = proxy.port();
    config.proxy.user = wxT("pu");
    config.proxy.pass = wxT("pp");
    config.proxyvalid = true;

    config.proxymode = false;
    EXPECT_TRUE(getWebIF("getcurrent"));
    EXPECT_EQ(result, wxT("direkt"));
    EXPECT_TRUE(proxy.requests().empty());

    config.proxymode = true;
    EXPECT_TRUE(getWebIF("getcurrent"));
    EXPECT_EQ(result, U8("über Proxy"));
    auto reqs = proxy.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].substr(0, reqs[0].find("\r\n")),
              "GET " + Url(direct.port(), "getcurrent") + " HTTP/1.0");
    EXPECT_NE(reqs[0].find("Proxy-Authorization: Basic cHU6cHA="), std::string::npos);  // pu:pp

    // Switched on but without a password: not valid, so not used.
    config.proxy.pass.clear();
    config.proxyvalid = false;
    EXPECT_TRUE(getWebIF("getcurrent"));
    EXPECT_EQ(result, wxT("direkt"));
    EXPECT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(direct.requests().size(), 2u);
}

TEST_F(WebIF, ProxyFromTheEnvironmentIsIgnored)
{
    ScriptedServer proxy(ScriptedServer::Reply("HTTP/1.0 200 OK", "über Proxy"));
    ScriptedServer direct(ScriptedServer::Reply("HTTP/1.0 200 OK", "direkt"));
    Point(direct.port());
    std::string env = "http://127.0.0.1:" + std::to_string(proxy.port());
    setenv("http_proxy", env.c_str(), 1);
    setenv("HTTP_PROXY", env.c_str(), 1);
    setenv("all_proxy", env.c_str(), 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    EXPECT_TRUE(getWebIF("getcurrent"));
    EXPECT_EQ(result, wxT("direkt"));
    EXPECT_TRUE(proxy.requests().empty());
}
