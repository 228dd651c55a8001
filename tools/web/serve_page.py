# Serves the page's folder on 127.0.0.1 until interrupted, for scripts/web:
# prints the page's address on a line of its own, then the folder served.
#
# Usage: serve_page.py FOLDER PORT
import errno
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # The browser compiles the program as it downloads it only when the
    # server names its type.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    try:
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", port), functools.partial(Handler, directory=folder))
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print("scripts/web: port %d is in use; choose another with --port N" % port,
                  file=sys.stderr)
            return 1
        raise
    print("http://127.0.0.1:%d/" % server.server_port, flush=True)
    print(folder, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
