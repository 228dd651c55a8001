# scripts/web's server (tools/page/serve_page.py), run as scripts/web runs it
# on a copy of the built page's folder and asked over HTTP/1.1: the build's
# gzip copies sent to a browser that takes gzip and never in place of a
# newer file, revalidations answered with 304, and the addresses --host
# takes or refuses.
#
# Usage: server_test.py PAGE_FOLDER
import email.utils
import gzip
import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "page",
                      "serve_page.py")
PAGE_FILES = ["index.html", "page.js", "page.css", "texture-mapping.js", "texture-mapping.wasm",
              "vemi.bmp"]
page_folder = None


class Server:
    """serve_page.py on a folder, port chosen by the system."""

    def __init__(self, folder, host=None):
        self.process = subprocess.Popen(
            [sys.executable, SERVER, folder, "0"] + ([host] if host else []),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.address = self.process.stdout.readline().strip()
        self.port = int(self.address.rsplit(":", 1)[1].rstrip("/")) if self.address else None

    def connection(self):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.process.stdout.close()
        stderr = self.process.stderr.read()
        self.process.stderr.close()
        return stderr


def get(connection, name, headers):
    connection.request("GET", "/" + name, headers=headers)
    answer = connection.getresponse()
    return answer, answer.read()


class ServedPage(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="served-page-")
        shutil.copytree(page_folder, self.folder, dirs_exist_ok=True)
        self.server = Server(self.folder)
        self.assertTrue(self.server.port, "the server printed no address")
        self.connection = self.server.connection()

    def tearDown(self):
        self.connection.close()
        self.server.stop()
        shutil.rmtree(self.folder)

    def original(self, name):
        with open(os.path.join(self.folder, name), "rb") as file:
            return file.read()

    def test_sends_each_file_compressed_to_a_browser_that_takes_gzip(self):
        # All on one connection, kept open as HTTP/1.1 keeps it.
        for name in PAGE_FILES:
            with self.subTest(name):
                answer, body = get(self.connection, name, {"Accept-Encoding": "gzip, deflate, br"})
                self.assertEqual((answer.status, answer.version), (200, 11))
                self.assertEqual(answer.getheader("Content-Encoding"), "gzip")
                self.assertEqual(answer.getheader("Vary"), "Accept-Encoding")
                self.assertLess(len(body), len(self.original(name)))
                self.assertEqual(gzip.decompress(body), self.original(name))

    def test_sends_the_file_itself_where_gzip_is_not_taken(self):
        cases = [("no Accept-Encoding", {}), ("gzip refused", {"Accept-Encoding": "gzip;q=0, br"}),
                 ("identity only", {"Accept-Encoding": "identity"})]
        for label, headers in cases:
            with self.subTest(label):
                answer, body = get(self.connection, "texture-mapping.js", headers)
                self.assertEqual(answer.status, 200)
                self.assertIsNone(answer.getheader("Content-Encoding"))
                self.assertEqual(answer.getheader("Vary"), "Accept-Encoding")
                self.assertEqual(answer.getheader("Content-Type"), "text/javascript")
                self.assertEqual(body, self.original("texture-mapping.js"))

    def test_the_folder_is_its_index(self):
        answer, body = get(self.connection, "", {"Accept-Encoding": "gzip"})
        self.assertEqual(answer.status, 200)
        self.assertEqual(gzip.decompress(body), self.original("index.html"))

    def test_answers_a_revalidation_with_304(self):
        for encoding in ("gzip", "identity"):
            first, _ = get(self.connection, "vemi.bmp", {"Accept-Encoding": encoding})
            cases = [("If-None-Match", {"If-None-Match": first.getheader("ETag")}),
                     ("If-None-Match among others",
                      {"If-None-Match": '"other", W/' + first.getheader("ETag")}),
                     ("If-Modified-Since", {"If-Modified-Since": first.getheader("Last-Modified")})]
            for label, headers in cases:
                with self.subTest(encoding=encoding, validator=label):
                    answer, body = get(self.connection, "vemi.bmp",
                                       {"Accept-Encoding": encoding, **headers})
                    self.assertEqual(answer.status, 304)
                    self.assertEqual(body, b"")
                    self.assertEqual(answer.getheader("ETag"), first.getheader("ETag"))

    def test_a_replaced_file_is_sent_whole_and_its_stale_copy_never(self):
        answer, _ = get(self.connection, "vemi.bmp", {"Accept-Encoding": "gzip"})
        tag, modified = answer.getheader("ETag"), answer.getheader("Last-Modified")
        # Dated later than the first answer's Last-Modified, as a file
        # replaced after the visit is.
        replaced = os.path.join(self.folder, "vemi.bmp")
        with open(replaced, "wb") as file:
            file.write(b"BM another picture")
        later = email.utils.parsedate_to_datetime(modified).timestamp() + 2
        os.utime(replaced, (later, later))
        cases = [("If-None-Match", {"If-None-Match": tag}),
                 ("If-Modified-Since", {"If-Modified-Since": modified})]
        for label, headers in cases:
            with self.subTest(label):
                answer, body = get(self.connection, "vemi.bmp",
                                   {"Accept-Encoding": "gzip", **headers})
                self.assertEqual(answer.status, 200)
                self.assertIsNone(answer.getheader("Content-Encoding"))
                self.assertEqual(body, b"BM another picture")

    def test_a_missing_file_is_404_and_the_connection_goes_on(self):
        answer, _ = get(self.connection, "absent.bmp", {"Accept-Encoding": "gzip"})
        self.assertEqual(answer.status, 404)
        answer, _ = get(self.connection, "page.css", {"Accept-Encoding": "gzip"})
        self.assertEqual(answer.status, 200)


class Host(unittest.TestCase):
    def test_refuses_an_address_the_machine_lacks_in_one_line(self):
        # 192.0.2.0/24 is for documentation, never a machine's.
        folder = tempfile.mkdtemp(prefix="served-page-")
        try:
            result = subprocess.run([sys.executable, SERVER, folder, "0", "192.0.2.1"],
                                    capture_output=True, text=True, timeout=30)
        finally:
            shutil.rmtree(folder)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "")
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertIn("no address 192.0.2.1", lines[0])

    def test_says_in_one_line_what_another_address_exposes(self):
        cases = [("127.0.0.1", None), ("0.0.0.0", "any of this machine's addresses")]
        for host, exposed in cases:
            with self.subTest(host):
                server = Server(page_folder, host)
                try:
                    connection = server.connection()
                    answer, _ = get(connection, "index.html", {})
                    connection.close()
                    self.assertEqual(answer.status, 200)
                finally:
                    stderr = server.stop()
                if exposed is None:
                    self.assertEqual(stderr, "")
                else:
                    self.assertEqual(len(stderr.splitlines()), 1, stderr)
                    self.assertIn(exposed, stderr)
                    self.assertIn("port %d" % server.port, stderr)


if __name__ == "__main__":
    page_folder = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
