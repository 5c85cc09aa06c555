"""The running simulator over loopback HTTP, FTP and UDP."""
import ftplib
import http.client
import io
import os
import socket
import subprocess
import sys
import time
import unittest
import urllib.parse
import xml.etree.ElementTree as ET

import simhelper
from simhelper import E2SIM, SIM_DIR, Sim, texts

TV_BOUQUETS = ('getallservices?sRef=1:7:1:0:0:0:0:0:0:0:(type%20==%201)%20||%20(type%20==%2017)'
               '%20||%20(type%20==%20195)%20||%20(type%20==%2025)FROM%20BOUQUET%20'
               '"bouquets.tv"%20ORDER%20BY%20bouquet')
TV_PROVIDERS = ('getallservices?sRef=1:7:1:0:0:0:0:0:0:0:(type%20==%201)%20||%20(type%20==%2017)'
                '%20||%20(type%20==%20195)%20||%20(type%20==%2025)%20FROM%20PROVIDERS'
                '%20ORDER%20BY%20name')
RADIO_PROVIDERS = ('getallservices?sRef=1:7:2:0:0:0:0:0:0:0:(type%20==%202)%20FROM%20PROVIDERS'
                   '%20ORDER%20BY%20name')
RADIO_BOUQUETS = ('getallservices?sRef=1:7:2:0:0:0:0:0:0:0:(type%20==%202)FROM%20BOUQUET%20'
                  '"bouquets.radio"%20ORDER%20BY%20bouquet')
ZDF = "1:0:19:2844:437:1:C00000:0:0:0:"       # Zweites Programm HD, other transponder
ARTE = "1:0:19:2877:3FB:1:C00000:0:0:0:"      # arte HD, a third transponder
KULTUR = "1:0:1:2811:401:1:C00000:0:0:0:"     # SD, same transponder as the start service
UNKNOWN_REC = "/hdd/movie/Unbekannte Aufnahme.ts"


def q(text):
    return urllib.parse.quote(text, safe="")


class Receiver(unittest.TestCase):
    """One simulator (with FTP) for the whole class; state reset per test."""

    @classmethod
    def setUpClass(cls):
        cls.sim = Sim(ftp=True)

    @classmethod
    def tearDownClass(cls):
        cls.sim.stop()

    def setUp(self):
        self.assertEqual(self.sim.control("reset")[0], 200)

    def first_titled(self, ref):
        return [e for e in self.sim.web("epgservice?sRef=" + ref).findall("e2event")
                if e.find("e2eventtitle").text not in (None, "None")][0]

    # -- every command --------------------------------------------------
    def test_every_command_answers_with_its_root(self):
        web = self.sim.web
        eid = self.first_titled(KULTUR).find("e2eventid").text
        bouquet = web(TV_BOUQUETS).find("e2bouquet/e2servicereference").text
        bref = bouquet.replace(" ", "%20")
        expected = {
            "deviceinfo": ("e2deviceinfo", ["e2enigmaversion", "e2imageversion",
                                            "e2webifversion", "e2fpversion", "e2devicename",
                                            "e2frontends", "e2network", "e2hdds"]),
            "powerstate?newstate=-1": ("e2powerstate", ["e2instandby"]),
            "getcurrent": ("e2currentserviceinformation", ["e2service", "e2eventlist"]),
            TV_BOUQUETS: ("e2servicelistrecursive", ["e2bouquet"]),
            TV_PROVIDERS: ("e2servicelistrecursive", ["e2bouquet"]),
            RADIO_PROVIDERS: ("e2servicelistrecursive", ["e2bouquet"]),
            RADIO_BOUQUETS: ("e2servicelistrecursive", ["e2bouquet"]),
            "epgservicenow?sRef=" + KULTUR: ("e2eventlist", ["e2event"]),
            "epgservicenext?sRef=" + KULTUR: ("e2eventlist", ["e2event"]),
            "epgservice?sRef=" + KULTUR: ("e2eventlist", ["e2event"]),
            "epgnow?bRef=" + bref: ("e2eventlist", ["e2event"]),
            "epgnext?bRef=" + bref: ("e2eventlist", ["e2event"]),
            "epgsearch?search=Nachrichten": ("e2eventlist", ["e2event"]),
            "epgbouquet?bRef=%s&time=%d" % (bref, self.sim.control("state")[1]["now"]):
                ("e2eventlist", ["e2event"]),
            "epgsimilar?sRef=%s&eventid=%s" % (KULTUR, eid): ("e2eventlist", ["e2event"]),
            "getaudiotracks": ("e2audiotracklist", ["e2audiotrack"]),
            "selectaudiotrack?id=0": ("e2audiotracklist", ["e2audiotrack"]),
            "streamsubservices?sRef=" + KULTUR: ("e2servicelist", ["e2service"]),
            "serviceplayable?sRef=" + q(KULTUR): ("e2serviceplayable",
                                                   ["e2servicereference", "e2isplayable"]),
            "zap?sRef=" + q(KULTUR): ("e2simplexmlresult", ["e2state", "e2statetext"]),
            "getlocations": ("e2locations", ["e2location"]),
            "gettags": ("e2tags", ["e2tag"]),
            "movielist?dirname=" + q("/hdd/movie/"): ("e2movielist", ["e2movie"]),
            "timerlist": ("e2timerlist", ["e2timer"]),
            "signal": ("e2frontendstatus", ["e2snrdb", "e2snr", "e2ber", "e2acg"]),
            "remotecontrol?command=352": ("e2remotecontrol", ["e2result", "e2resulttext"]),
            "message?text=Hallo&type=2&timeout=5": ("e2simplexmlresult",
                                                     ["e2state", "e2statetext"]),
        }
        for command, (root, children) in expected.items():
            with self.subTest(command=command[:60]):
                reply = web(command)
                self.assertEqual(reply.tag, root)
                for child in children:
                    self.assertIsNotNone(reply.find(child), child)

    def test_event_and_movie_elements(self):
        event = self.sim.web("epgservicenow?sRef=" + KULTUR).find("e2event")
        self.assertEqual([c.tag for c in event], [
            "e2eventid", "e2eventstart", "e2eventduration", "e2eventcurrenttime",
            "e2eventtitle", "e2eventdescription", "e2eventdescriptionextended",
            "e2eventservicereference", "e2eventservicename"])
        movie = self.sim.web("movielist?dirname=" + q("/hdd/movie/")).find("e2movie")
        self.assertEqual([c.tag for c in movie], [
            "e2servicereference", "e2title", "e2description", "e2descriptionextended",
            "e2servicename", "e2time", "e2length", "e2tags", "e2filename", "e2filesize"])

    # -- transport --------------------------------------------------------
    def test_authentication(self):
        status, headers, _ = self.sim.request("/web/getcurrent", auth=None)
        self.assertEqual(status, 401)
        self.assertIn("Basic", headers["WWW-Authenticate"])
        self.assertEqual(self.sim.request("/web/getcurrent", auth=("root", "x"))[0], 401)
        self.assertEqual(self.sim.request("/grab?n=", auth=None)[0], 401)
        self.assertEqual(self.sim.request("/file?file=" + q(UNKNOWN_REC), auth=None)[0], 401)
        self.assertEqual(self.sim.request("/web/nosuchcommand")[0], 404)

    def test_http10_and_keep_alive(self):
        conn = self.sim.connection()
        auth = {"Authorization": "Basic cm9vdDp6YXB0b3dlcg=="}
        for _ in range(2):      # two requests on one HTTP/1.1 connection
            conn.request("GET", "/web/signal", headers=auth)
            resp = conn.getresponse()
            self.assertEqual(resp.status, 200)
            ET.fromstring(resp.read())
        conn.close()
        with socket.create_connection((self.sim.host, self.sim.port), 10) as sock:
            sock.sendall(b"GET /web/powerstate?newstate=-1 HTTP/1.0\r\n"
                         b"Authorization: Basic cm9vdDp6YXB0b3dlcg==\r\n\r\n")
            data = b""
            while True:             # the server closes after an HTTP/1.0 reply
                block = sock.recv(4096)
                if not block:
                    break
                data += block
        head, _, body = data.partition(b"\r\n\r\n")
        self.assertIn(b" 200 ", head.split(b"\r\n")[0])
        self.assertEqual(ET.fromstring(body).tag, "e2powerstate")

    def test_blank_in_request_path_is_tolerated(self):
        with socket.create_connection((self.sim.host, self.sim.port), 10) as sock:
            sock.sendall(b"GET /web/epgsearch?search=Kochen & HTTP/1.0\r\n"
                         b"Authorization: Basic cm9vdDp6YXB0b3dlcg==\r\n\r\n")
            data = sock.makefile("rb").read()
        self.assertIn(b" 200 ", data.split(b"\r\n")[0])

    # -- state --------------------------------------------------------------
    def test_zap_changes_current_service(self):
        web = self.sim.web
        self.assertEqual(web("zap?sRef=" + q(ARTE)).find("e2state").text, "True")
        current = web("getcurrent").find("e2service")
        self.assertEqual(current.find("e2servicereference").text, ARTE)
        self.assertEqual(current.find("e2servicename").text, "arte HD")
        self.assertEqual(web("zap?sRef=" + q("1:0:1:FFFF:1:1:0:0:0:0:")).find("e2state").text,
                         "False")
        self.assertEqual(web("getcurrent").find("e2service/e2servicereference").text, ARTE)
        rec = "1:0:0:0:0:0:0:0:0:0:" + UNKNOWN_REC
        self.assertEqual(web("zap?sRef=" + q(rec)).find("e2state").text, "True")
        self.assertEqual(web("getcurrent").find("e2service/e2servicereference").text, rec)
        self.sim.control("current?sRef=N/A")
        self.assertEqual(web("getcurrent").find("e2service/e2servicereference").text, "N/A")

    def test_relay_service_reports_name_after_double_colon(self):
        bouquets = self.sim.web(TV_BOUQUETS)
        relay = [r for r in texts(bouquets, "e2servicereference")
                 if "::" in r and not r.startswith("1:64:")][0]
        self.sim.web("zap?sRef=" + q(relay))
        self.assertEqual(self.sim.web("getcurrent").find("e2service/e2servicereference").text,
                         relay)

    def test_powerstate(self):
        web = self.sim.web
        self.assertEqual(web("powerstate?newstate=-1").find("e2instandby").text, "false")
        self.assertEqual(web("powerstate?newstate=-1").find("e2instandby").text, "false")
        self.assertEqual(web("powerstate?newstate=0").find("e2instandby").text, "true")
        self.assertEqual(web("powerstate?newstate=-1").find("e2instandby").text, "true")
        self.assertEqual(web("powerstate?newstate=0").find("e2instandby").text, "false")
        web("powerstate?newstate=2")
        events = [e["newstate"] for e in self.sim.control("state")[1]["power_events"]]
        self.assertEqual(events, [0, 0, 2])

    def test_serviceplayable_follows_the_tuner_rule(self):
        def playable(ref):
            return self.sim.web("serviceplayable?sRef=" + q(ref)).find("e2isplayable").text
        self.assertEqual(playable(ARTE), "True")     # second tuner free
        self.sim.web("zap?sRef=" + q(ZDF))
        self.assertEqual(playable(ARTE), "False")    # tuners on ZDF's and the recording's
        self.assertEqual(playable(KULTUR), "True")   # the recording's transponder
        self.assertEqual(playable(ZDF), "True")
        self.sim.web("powerstate?newstate=0")
        self.assertEqual(playable(ARTE), "True")     # standby frees the first tuner

    def test_audio_tracks(self):
        web = self.sim.web
        web("zap?sRef=" + q(KULTUR))
        tracks = web("getaudiotracks")
        self.assertEqual(texts(tracks, "e2audiotrackpid"), ["256", "257", "258"])
        self.assertEqual(texts(tracks, "e2audiotrackactive"), ["True", "False", "False"])
        self.assertEqual(texts(web("selectaudiotrack?id=2"), "e2audiotrackactive"),
                         ["False", "False", "True"])
        self.assertEqual(texts(web("selectaudiotrack?id=7"), "e2audiotrackactive"),
                         ["False", "False", "True"])
        web("zap?sRef=" + q(ZDF))
        self.assertEqual(len(texts(web("getaudiotracks"), "e2audiotrack")), 1)

    def test_subservices(self):
        sport = "1:0:19:28CC:41B:1:C00000:0:0:0:"
        refs = texts(self.sim.web("streamsubservices?sRef=" + sport), "e2servicereference")
        self.assertEqual(refs[0], sport)
        self.assertTrue(any(a != b and a in b for a in refs for b in refs))
        self.assertIn("", texts(self.sim.web("streamsubservices?sRef=" + sport), "e2servicename"))

    # -- lists ---------------------------------------------------------------
    def test_service_lists(self):
        bouquets = self.sim.web(TV_BOUQUETS).findall("e2bouquet")
        names = [b.find("e2servicename").text for b in bouquets]
        self.assertIn("Leeres Bouquet", names)
        empty = bouquets[names.index("Leeres Bouquet")]
        self.assertEqual(len(empty.find("e2servicelist")), 0)
        first_refs = [b.find("e2servicelist/e2service/e2servicereference") for b in bouquets]
        self.assertTrue(any(r is not None and r.text.startswith("1:64:") for r in first_refs))
        providers = self.sim.web(TV_PROVIDERS)
        pnames = [b.find("e2servicename").text for b in providers.findall("e2bouquet")]
        self.assertEqual(pnames, sorted(pnames, key=str.casefold))
        refs = [s.find("e2servicereference").text
                for s in providers.iter("e2service")]
        self.assertTrue(any(refs.count(r) > 1 for r in refs))
        radio = self.sim.web(RADIO_BOUQUETS)
        self.assertTrue(all(r.startswith(("1:0:2:", "1:64:"))
                            for r in texts(radio.find("e2bouquet/e2servicelist"),
                                           "e2servicereference")))

    def test_bouquet_epg_lists_markers_without_data(self):
        bouquets = self.sim.web(TV_BOUQUETS).findall("e2bouquet")
        news = [b for b in bouquets if "Nachrichten" in b.find("e2servicename").text][0]
        bref = news.find("e2servicereference").text.replace(" ", "%20")
        events = self.sim.web("epgnow?bRef=" + bref).findall("e2event")
        self.assertEqual(len(events), len(news.find("e2servicelist")))
        self.assertTrue(events[0].find("e2eventservicereference").text.startswith("1:64:"))
        self.assertEqual(events[0].find("e2eventtitle").text, "None")
        self.assertNotEqual(events[2].find("e2eventstart").text, "None")
        provider = self.sim.web(TV_PROVIDERS).find("e2bouquet/e2servicereference").text
        raw = provider.replace(" ", "%20")      # "&&" travels unencoded
        self.assertTrue(self.sim.web("epgnow?bRef=" + raw).findall("e2event"))

    def test_epg_search_and_similar(self):
        web = self.sim.web
        utf8 = texts(web("epgsearch?search=" + q("genießen")), "e2eventtitle")
        latin1 = texts(web("epgsearch?search=Genie%DFen"), "e2eventtitle")
        self.assertTrue(utf8)
        self.assertEqual(utf8, latin1)
        self.assertEqual(len(web("epgsearch?search=").findall("e2event")), 0)
        first = self.first_titled(KULTUR)
        eid = first.find("e2eventid").text
        similar = web("epgsimilar?sRef=%s&eventid=%s" % (KULTUR, eid)).findall("e2event")
        self.assertTrue(similar)
        for event in similar:
            self.assertEqual(event.find("e2eventtitle").text, first.find("e2eventtitle").text)
            self.assertFalse(event.find("e2eventservicereference").text == KULTUR
                             and event.find("e2eventid").text == eid)

    def test_guide_at_every_hour(self):
        """The replies that depend on the clock, with the receiver's clock set to
        each hour of a day and to the turn of a year."""
        web = self.sim.web
        bref = web(TV_BOUQUETS).find("e2bouquet/e2servicereference").text.replace(" ", "%20")
        for moment in simhelper.SWEEP_MOMENTS:
            with self.subTest(moment=moment):
                self.sim.control("reset")
                self.sim.control("clock?now=%d" % moment)
                running = web("epgservicenow?sRef=" + KULTUR).find("e2event")
                now = int(running.find("e2eventcurrenttime").text)
                self.assertIn(now, (moment, moment + 1))
                start, length = (int(running.find(tag).text)
                                 for tag in ("e2eventstart", "e2eventduration"))
                self.assertTrue(start <= now < start + length)
                following = web("epgservicenext?sRef=" + KULTUR).find("e2event")
                self.assertEqual(int(following.find("e2eventstart").text), start + length)
                current = web("getcurrent").findall("e2eventlist/e2event")
                self.assertEqual(len(current), 2)
                eid = self.first_titled(KULTUR).find("e2eventid").text
                similar = web("epgsimilar?sRef=%s&eventid=%s" % (KULTUR, eid))
                self.assertIn(KULTUR, texts(similar, "e2eventservicereference"))
                self.assertTrue(texts(web("epgsearch?search=" + q("genießen")), "e2eventid"))
                self.assertEqual(len(texts(web("epgbouquet?bRef=%s&time=%d" % (bref, now)),
                                           "e2eventid")),
                                 len(texts(web("epgnow?bRef=" + bref), "e2eventid")) - 2)
                future = web("epgservice?sRef=" + ZDF).findall("e2event")[1]
                add = "timeraddbyeventid?sRef=%s&eventid=%s&justplay=0" % (
                    ZDF, future.find("e2eventid").text)
                self.assertEqual(web(add).find("e2state").text, "True")

    # -- timers ----------------------------------------------------------------
    def test_timer_commands_edit_the_list(self):
        web = self.sim.web
        events = web("epgservice?sRef=" + ZDF).findall("e2event")
        event = events[3]
        eid = event.find("e2eventid").text
        add = "timeraddbyeventid?sRef=%s&eventid=%s&justplay=0&dirname=/hdd/movie/&tags=Serie" % (
            ZDF, eid)
        self.assertEqual(web(add).find("e2state").text, "True")
        self.assertEqual(web(add).find("e2state").text, "False")     # already there
        timers = web("timerlist").findall("e2timer")
        mine = [t for t in timers if t.find("e2eit").text == eid]
        self.assertEqual(len(mine), 1)
        begin = int(mine[0].find("e2timebegin").text)
        end = int(mine[0].find("e2timeend").text)
        self.assertEqual(mine[0].find("e2tags").text, "Serie")
        change = ("timerchange?sRef=%s&begin=%d&end=%d&name=%s&description=%s&eit=%s"
                  "&disabled=1&justplay=0&afterevent=3&repeated=0&channelOld=%s&beginOld=%d"
                  "&endOld=%d&deleteOldOnSave=1" % (ZDF, begin, end + 600, q("Geändert & neu"),
                                                    q(""), eid, ZDF, begin, end))
        self.assertEqual(web(change).find("e2state").text, "True")
        changed = [t for t in web("timerlist").findall("e2timer")
                   if t.find("e2eit").text == eid][0]
        self.assertEqual(changed.find("e2name").text, "Geändert & neu")
        self.assertEqual(changed.find("e2disabled").text, "1")
        self.assertEqual(changed.find("e2timeend").text, str(end + 600))
        self.assertEqual(web(change).find("e2state").text, "False")  # old times are gone
        delete = "timerdelete?sRef=%s&begin=%d&end=%d" % (ZDF, begin, end + 600)
        self.assertEqual(web(delete).find("e2state").text, "True")
        self.assertEqual(web(delete).find("e2state").text, "False")
        self.assertEqual(len(web("timerlist").findall("e2timer")), len(timers) - 1)

    # -- recordings ------------------------------------------------------------
    def test_locations_and_movies(self):
        self.assertEqual(texts(self.sim.web("getlocations"), "e2location"),
                         ["/hdd/movie/", "/hdd/movie/archiv/"])
        top = self.sim.web("movielist?dirname=" + q("/hdd/movie/")).findall("e2movie")
        sub = self.sim.web("movielist?dirname=" + q("/hdd/movie/archiv/")).findall("e2movie")
        self.assertEqual((len(top), len(sub)), (4, 2))
        unknown = [m for m in top if m.find("e2title").text == "Unbekannte Aufnahme"][0]
        self.assertEqual(unknown.find("e2time").text, "-1")
        self.assertEqual(unknown.find("e2length").text, "disabled")
        self.assertEqual(unknown.find("e2servicereference").text,
                         "1:0:0:0:0:0:0:0:0:0:" + UNKNOWN_REC)

    def test_moviedelete(self):
        ref = "1:0:0:0:0:0:0:0:0:0:" + UNKNOWN_REC
        self.assertEqual(self.sim.web("moviedelete?sRef=" + q(ref)).find("e2state").text, "True")
        titles = texts(self.sim.web("movielist?dirname=" + q("/hdd/movie/")), "e2title")
        self.assertNotIn("Unbekannte Aufnahme", titles)
        self.assertEqual(self.sim.web("moviedelete?sRef=" + q(ref)).find("e2state").text, "False")
        self.assertEqual(self.sim.request("/file?file=" + q(UNKNOWN_REC))[0], 404)
        self.sim.control("reset")
        self.assertEqual(self.sim.request("/file?file=" + q(UNKNOWN_REC))[0], 200)

    def test_file_ranges(self):
        path = "/file?file=/" + q(UNKNOWN_REC[1:])
        status, headers, whole = self.sim.request(path)
        self.assertEqual(status, 200)
        self.assertEqual(whole[0], 0x47)
        status, headers, part = self.sim.request(path, headers={"Range": "bytes=188-375"})
        self.assertEqual(status, 206)
        self.assertEqual(headers["Content-Range"], "bytes 188-375/%d" % len(whole))
        self.assertEqual(part, whole[188:376])
        status, headers, _ = self.sim.request(path, headers={"Range": "bytes=%d-" % len(whole)})
        self.assertEqual(status, 416)
        status, headers, body = self.sim.request(path, method="HEAD")
        self.assertEqual((status, body, headers["Content-Length"]), (200, b"", str(len(whole))))
        self.assertEqual(self.sim.request("/file?file=/" + q("../../../etc/passwd"))[0], 404)
        self.assertEqual(self.sim.request("/file?file=" + q("/hdd/movie"))[0], 404)

    def test_ftp_meta_upload_changes_tags(self):
        ftp = ftplib.FTP()
        ftp.connect(self.sim.host, self.sim.ftp_port, timeout=10)
        ftp.login("root", "zaptower")
        meta = io.BytesIO()
        ftp.retrbinary("RETR hdd/movie/Unbekannte Aufnahme.ts.meta", meta.write)
        lines = meta.getvalue().decode().split("\n")
        lines[4] = "Neuer Tag"
        ftp.storbinary("STOR hdd/movie/Unbekannte Aufnahme.ts.meta",
                       io.BytesIO("\n".join(lines).encode()))
        size = ftp.size("hdd/movie/Unbekannte Aufnahme.ts")
        ftp.quit()
        self.assertGreater(size, 0)
        movies = self.sim.web("movielist?dirname=" + q("/hdd/movie/")).findall("e2movie")
        unknown = [m for m in movies if m.find("e2title").text == "Unbekannte Aufnahme"][0]
        self.assertEqual(unknown.find("e2tags").text, "Neuer Tag")
        self.assertIn("Neuer", texts(self.sim.web("gettags"), "e2tag"))
        with self.assertRaises(ftplib.error_perm):
            bad = ftplib.FTP()
            bad.connect(self.sim.host, self.sim.ftp_port, timeout=10)
            try:
                bad.login("root", "wrong")
            finally:
                bad.close()
        ftp_log = [r for r in self.sim.log_records() if r["kind"] == "ftp"]
        self.assertTrue(any(r["method"] == "STOR" and r["status"] == 226 for r in ftp_log))

    # -- grab, keys, messages ----------------------------------------------------
    def test_grab_reflects_keys_and_messages(self):
        from PIL import Image
        status, headers, plain = self.sim.request("/grab?n=&p=&r=720&o=")
        self.assertEqual((status, headers["Content-Type"]), (200, "image/png"))
        self.assertEqual(Image.open(io.BytesIO(plain)).size, (720, 405))
        self.assertEqual(Image.open(io.BytesIO(self.sim.request("/grab?n=&p=&d=&b=")[2])).size,
                         (1280, 720))
        self.sim.web("remotecontrol?command=139")
        self.sim.web("remotecontrol?command=352&type=long")
        self.assertEqual(self.sim.web("message?text=%s&type=1&timeout=0" % q("Hallo & Tschüß"))
                         .find("e2state").text, "True")
        self.assertEqual(self.sim.web("message?text=x&type=9&timeout=0").find("e2state").text,
                         "False")
        state = self.sim.control("state")[1]
        self.assertEqual([(k["code"], k["long"]) for k in state["keys"]],
                         [(139, False), (352, True)])
        self.assertEqual(state["messages"][0]["text"], "Hallo & Tschüß")
        changed = self.sim.request("/grab?n=&p=&r=720&o=")[2]
        self.assertNotEqual(changed, plain)
        video = Image.open(io.BytesIO(self.sim.request("/grab?n=&p=&r=720&b=")[2])).convert("RGB")
        osd_only = Image.open(io.BytesIO(changed)).convert("RGB")
        self.assertEqual(osd_only.getpixel((5, 200)), (0, 0, 0))
        self.assertNotEqual(video.getpixel((5, 200)), (0, 0, 0))

    def test_power_key_toggles_standby(self):
        self.sim.web("remotecontrol?command=116")
        self.assertEqual(self.sim.web("powerstate?newstate=-1").find("e2instandby").text, "true")

    # -- faults ------------------------------------------------------------------
    def test_status_faults(self):
        for status in (401, 404, 500):
            with self.subTest(status=status):
                self.sim.control("fault?cmd=getcurrent&status=%d" % status)
                self.assertEqual(self.sim.request("/web/getcurrent")[0], status)
        self.sim.control("fault?cmd=getcurrent&status=301")
        status, headers, _ = self.sim.request("/web/getcurrent")
        self.assertEqual(status, 301)
        self.assertTrue(headers["Location"].endswith("/web/getcurrent"))
        self.sim.control("fault?cmd=getcurrent&clear=1")
        self.assertEqual(self.sim.request("/web/getcurrent")[0], 200)
        self.assertEqual(self.sim.request("/web/signal")[0], 200)   # other commands untouched

    def test_content_faults(self):
        self.sim.control("fault?cmd=getaudiotracks&malformed=1&count=2")
        for _ in range(2):
            self.assertRaises(ET.ParseError, ET.fromstring,
                              self.sim.request("/web/getaudiotracks")[2])
        self.assertEqual(self.sim.web("getaudiotracks").tag, "e2audiotracklist")
        self.sim.control("fault?cmd=timerlist&wrongroot=1")
        self.assertNotEqual(ET.fromstring(self.sim.request("/web/timerlist")[2]).tag,
                            "e2timerlist")
        self.sim.control("fault?cmd=deviceinfo&drop=1")
        with self.assertRaises(http.client.IncompleteRead):
            self.sim.request("/web/deviceinfo")
        self.sim.control("fault?cmd=file&drop=1")
        with self.assertRaises(http.client.IncompleteRead):
            self.sim.request("/file?file=" + q(UNKNOWN_REC))

    def test_bad_control_requests(self):
        self.assertEqual(self.sim.control("fault?status=500")[0], 400)
        self.assertEqual(self.sim.control("nonsense")[0], 404)

    def test_stream_and_signal_controls(self):
        self.sim.control("stream?stop_after=3&stall=1&pid_shift=0x10")
        self.assertEqual(self.sim.control("state")[1]["stream"],
                         {"stop_after": 3.0, "stall": True, "refuse": False, "pid_shift": 16})
        self.sim.control("stream?stop_after=&stall=0&refuse=1&pid_shift=0")
        self.assertEqual(self.sim.control("state")[1]["stream"],
                         {"stop_after": None, "stall": False, "refuse": True, "pid_shift": 0})
        self.sim.control("signal?ber=25000")
        self.assertEqual(self.sim.web("signal").find("e2ber").text, "25000")

    def test_refuse_reset_mode_keeps_control_path(self):
        self.sim.control("refuse?web=1&mode=reset")
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionResetError)):
            self.sim.request("/web/getcurrent")
        self.assertEqual(self.sim.control("refuse?web=0")[0], 200)
        self.assertEqual(self.sim.request("/web/getcurrent")[0], 200)

    def test_log_records(self):
        self.sim.request("/web/getcurrent?x=%C3%84")
        self.sim.request("/grab?n=&p=")
        self.sim.request("/file?file=" + q(UNKNOWN_REC), headers={"Range": "bytes=0-9"})
        records = self.sim.log_records()
        for record in records:
            self.assertEqual(set(record) >= {"time", "kind", "method", "path", "status",
                                             "bytes"}, True, record)
        web = [r for r in records if r["path"] == "/web/getcurrent?x=%C3%84"][-1]
        self.assertEqual((web["kind"], web["status"]), ("web", 200))
        self.assertEqual([r["kind"] for r in records if r["path"].startswith("/grab")][-1], "grab")
        file_rec = [r for r in records if r["kind"] == "file"][-1]
        self.assertEqual((file_rec["status"], file_rec["bytes"]), (206, 10))
        self.assertTrue(any(r["kind"] == "control" for r in records))


class StartOptions(unittest.TestCase):
    def test_options_change_the_box(self):
        sim = Sim("--standby", "--webif-version", "2.0", "--many-bouquets",
                  "--fault", "cmd=signal&status=500", "--user", "admin", "--password", "geheim",
                  "--now", str(simhelper.SWEEP_MOMENTS[-1]))
        try:
            self.assertEqual(sim.request("/web/deviceinfo")[0], 401)
            auth = ("admin", "geheim")
            status, _, body = sim.request("/web/deviceinfo", auth=auth)
            self.assertEqual(ET.fromstring(body).find("e2webifversion").text, "2.0")
            status, _, body = sim.request("/web/powerstate?newstate=-1", auth=auth)
            self.assertEqual(ET.fromstring(body).find("e2instandby").text, "true")
            self.assertEqual(sim.request("/web/signal", auth=auth)[0], 500)
            status, _, body = sim.request("/web/" + TV_BOUQUETS, auth=auth)
            self.assertGreater(len(ET.fromstring(body).findall("e2bouquet")), 100)
            # the clock comes back with a reset, starting at the given moment again
            sim.control("clock?now=1")
            sim.control("reset")
            self.assertLess(sim.control("state")[1]["now"] - simhelper.SWEEP_MOMENTS[-1], 60)
        finally:
            sim.stop()

    def test_large_providers(self):
        sim = Sim("--large-providers")
        try:
            providers = sim.web(TV_PROVIDERS)
            self.assertGreaterEqual(len(list(providers.iter("e2service"))), 20000)
        finally:
            sim.stop()

    def test_https(self):
        sim = Sim(https=True)
        try:
            self.assertEqual(sim.web("getcurrent").tag, "e2currentserviceinformation")
            self.assertEqual(sim.request("/web/getcurrent", auth=None)[0], 401)
        finally:
            sim.stop()

    def test_refused_port_reopens(self):
        sim = Sim()
        try:
            sim.control("refuse?web=1&seconds=1")
            with self.assertRaises(ConnectionRefusedError):
                sim.request("/web/getcurrent")
            deadline = time.time() + 30
            while time.time() < deadline:
                try:
                    sim.request("/web/getcurrent")
                    break
                except ConnectionRefusedError:
                    time.sleep(0.1)
            self.assertEqual(sim.request("/web/getcurrent")[0], 200)
        finally:
            sim.stop()

    def test_control_port_lifts_a_refusal(self):
        port = simhelper.free_port("127.0.0.1")
        sim = Sim("--control-port", str(port))
        try:
            sim.control("refuse?web=1")
            with self.assertRaises(ConnectionRefusedError):
                sim.request("/web/getcurrent")
            conn = http.client.HTTPConnection(sim.host, port, timeout=10)
            conn.request("GET", "/control/refuse?web=0")
            self.assertEqual(conn.getresponse().status, 200)
            conn.close()
            deadline = time.time() + 30
            while time.time() < deadline:
                try:
                    self.assertEqual(sim.request("/web/getcurrent")[0], 200)
                    break
                except ConnectionRefusedError:
                    time.sleep(0.1)
            else:
                self.fail("web port stayed closed")
        finally:
            sim.stop()

    def test_rejects_addresses_off_loopback_and_the_placeholder(self):
        for host in ("127.0.0.1", "192.168.0.20"):
            with self.subTest(host=host):
                result = subprocess.run([E2SIM, "--host", host, "--no-ftp", "--no-stream"],
                                        capture_output=True, timeout=30)
                self.assertNotEqual(result.returncode, 0)
                self.assertNotIn(b"ready", result.stdout)

    def test_ends_with_its_parent(self):
        host = "127.0.3.%d" % (os.getpid() % 200 + 2)
        sim_args = [E2SIM, "--host", host, "--web-port", str(simhelper.free_port(host)),
                    "--no-ftp", "--no-stream", "--stub-stream",
                    "--cache-dir", simhelper.CACHE]
        # the middle process starts the simulator, reports its pid and ends
        middle = ("import subprocess, sys\n"
                  "p = subprocess.Popen(%r, stdout=subprocess.PIPE)\n"
                  "print(p.pid, p.stdout.readline().decode().strip(), flush=True)\n" % sim_args)
        out = subprocess.run([sys.executable, "-c", middle], capture_output=True, timeout=120,
                             cwd=SIM_DIR).stdout.decode().split()
        pid, ready = int(out[0]), out[1]
        self.assertEqual(ready, "ready")
        deadline = time.time() + 30
        while time.time() < deadline and _alive(pid):
            time.sleep(0.2)
        self.assertFalse(_alive(pid))


def _alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().split()[2] != "Z"
    except OSError:
        return False


class GrowlSend(unittest.TestCase):
    def test_packets_reach_a_udp_socket(self):
        import contextlib
        import importlib.machinery
        import importlib.util
        import struct
        loader = importlib.machinery.SourceFileLoader("growl_send",
                                                      os.path.join(SIM_DIR, "growl-send"))
        tool = importlib.util.module_from_spec(importlib.util.spec_from_loader("growl_send",
                                                                               loader))
        loader.exec_module(tool)
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
            sock.bind(("127.0.0.9", 0))
            sock.settimeout(10)
            port = sock.getsockname()[1]
            self.assertEqual(tool.main(["--host", "127.0.0.9", "--port", str(port),
                                        "--source", "127.0.0.7", "--title", "Titel",
                                        "Aufnahme läuft & mehr"]), 0)
            packet, sender = sock.recvfrom(2048)
            self.assertEqual(sender[0], "127.0.0.7")
            version, kind, _flags, nlen, tlen, dlen, alen = struct.unpack(">BBHHHHH",
                                                                          packet[:12])
            self.assertEqual((version, kind), (1, 1))
            start = 12 + nlen + tlen
            self.assertEqual(packet[start:start + dlen].decode(), "Aufnahme läuft & mehr")
            self.assertEqual(len(packet), 12 + nlen + tlen + dlen + alen + 16)
            tool.main(["--host", "127.0.0.9", "--port", str(port), "--register"])
            self.assertEqual(sock.recvfrom(2048)[0][1], 0)
        with self.assertRaises(SystemExit), contextlib.redirect_stderr(io.StringIO()):
            tool.main(["--host", "10.0.0.1", "x"])


if __name__ == "__main__":
    unittest.main()
