# Serves the page's folder until interrupted, for scripts/web: HTTP/1.1 with
# connections kept open, a file's gzip copy beside it (FILE.gz, which the
# web build writes) sent to a browser that takes gzip, and every answer
# revalidated, so that a reload costs a 304 and a replaced file is seen at
# once. Prints the page's address on a line of its own, then the folder,
# then how to stop it.
#
# Usage: serve_page.py FOLDER PORT [HOST]   (HOST 127.0.0.1 unless given)
import email.utils
import errno
import functools
import http.server
import ipaddress
import os
import socket
import sys
import urllib.parse

PROGRAM = "scripts/web"


def accepts_gzip(header):
    """Whether an Accept-Encoding value lets gzip through: named, or left to
    "*", with a quality above 0."""
    qualities = {}
    for item in (header or "").split(","):
        coding, _, parameters = item.strip().partition(";")
        quality = 1.0
        name, _, value = parameters.strip().partition("=")
        if name.strip().lower() == "q":
            try:
                quality = float(value)
            except ValueError:
                quality = 0.0
        qualities[coding.strip().lower()] = quality
    for coding in ("gzip", "x-gzip", "*"):
        if coding in qualities:
            return qualities[coding] > 0
    return False


def entity_tag(status):
    return '"%x-%x"' % (status.st_mtime_ns, status.st_size)


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # The browser compiles the program as it downloads it only when the
    # server names its type.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if urllib.parse.urlsplit(self.path).path.endswith("/"):
            path = os.path.join(path, "index.html") if os.path.isdir(path) else ""
        if not os.path.isfile(path):
            # Directories without an index, the redirect to a directory's
            # slash and what is not there: the library's own answers.
            return super().send_head()
        sent, encoding = path, None
        # A copy older than its file is stale (vemi.bmp replaced, say) and
        # is never sent for it.
        if accepts_gzip(self.headers.get("Accept-Encoding")) and os.path.isfile(path + ".gz") \
                and os.stat(path + ".gz").st_mtime_ns >= os.stat(path).st_mtime_ns:
            sent, encoding = path + ".gz", "gzip"
        try:
            file = open(sent, "rb")
        except OSError:
            self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
            return None
        status = os.fstat(file.fileno())
        tag = entity_tag(status)
        if self.unchanged(tag, status.st_mtime):
            file.close()
            self.send_response(http.HTTPStatus.NOT_MODIFIED)
            self.send_validators(tag, status.st_mtime, encoding)
            self.end_headers()
            return None
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(status.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_validators(tag, status.st_mtime, encoding)
        self.end_headers()
        return file

    def unchanged(self, tag, modified):
        """Whether the request's validators match what would be sent:
        If-None-Match when given (weakly compared), else If-Modified-Since."""
        matches = self.headers.get("If-None-Match")
        if matches is not None:
            tags = [item.strip().removeprefix("W/") for item in matches.split(",")]
            return "*" in tags or tag in tags
        since = self.headers.get("If-Modified-Since")
        if since is None:
            return False
        try:
            stamp = email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return int(modified) <= stamp

    def send_validators(self, tag, modified, encoding):
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", self.date_time_string(int(modified)))
        # Kept, but asked about at every use: the page's files change with
        # each build, and vemi.bmp whenever someone replaces it.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")


def server_class(host):
    """The threading server for host's address family; None when host names
    no address at all."""
    try:
        family = socket.getaddrinfo(host, None, type=socket.SOCK_STREAM)[0][0]
    except socket.gaierror:
        return None

    class Server(http.server.ThreadingHTTPServer):
        address_family = family
    return Server


def exposure(host, port):
    """The line saying who can reach the page on host, or None for this
    machine alone."""
    try:
        address = ipaddress.ip_address(host)
    except ValueError:
        address = None
    if host == "localhost" or (address is not None and address.is_loopback):
        return None
    where = "any of this machine's addresses" if address is not None and address.is_unspecified \
        else host
    return ("%s: serving on %s, so anyone who can reach it on port %d can read every file"
            " in the page's folder" % (PROGRAM, where, port))


def address_shown(host, port):
    """The page's address: on an unspecified host, the one this machine
    itself opens."""
    if host in ("0.0.0.0", "::"):
        host = "127.0.0.1" if host == "0.0.0.0" else "::1"
    if ":" in host:
        host = "[%s]" % host
    return "http://%s:%d/" % (host, port)


def main():
    if len(sys.argv) not in (3, 4):
        print("usage: serve_page.py FOLDER PORT [HOST]", file=sys.stderr)
        return 2
    folder, port = sys.argv[1], int(sys.argv[2])
    host = sys.argv[3] if len(sys.argv) == 4 else "127.0.0.1"
    server = server_class(host)
    try:
        if server is None:
            raise OSError(errno.EADDRNOTAVAIL, "no such address")
        server = server((host, port), functools.partial(Handler, directory=folder))
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print("%s: port %d is in use; choose another with --port N" % (PROGRAM, port),
                  file=sys.stderr)
            return 1
        if error.errno == errno.EADDRNOTAVAIL:
            print("%s: this machine has no address %s to serve on; `hostname -I` lists its own"
                  % (PROGRAM, host), file=sys.stderr)
            return 1
        raise
    warning = exposure(host, server.server_port)
    if warning:
        print(warning, file=sys.stderr, flush=True)
    print(address_shown(host, server.server_port), flush=True)
    print(folder, flush=True)
    print("Ctrl+C stops the server.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
