"""Python's http.server on 127.0.0.1 (a free port, printed as http.server prints it), serving a
folder, where the paths named in the folder's _faults.json answer as told instead:
  {"/path": {"status": 500}}                 an error page with that status
  {"/path": {"trickle": 0.2, "bytes": 400}}  200 with a body sent one byte every 0.2 s
Every request is logged to stdout, one line each."""
import http.server
import json
import os
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def faults(self):
        try:
            with open(os.path.join(self.directory, "_faults.json")) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def do_GET(self):
        fault = self.faults().get(self.path.split("?")[0])
        if fault and "status" in fault:
            self.send_error(int(fault["status"]))
        elif fault and "trickle" in fault:
            body = b"x" * int(fault.get("bytes", 400))
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                for i in range(len(body)):
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                    time.sleep(float(fault["trickle"]))
            except OSError:
                pass
        else:
            super().do_GET()

    def log_message(self, format, *args):
        sys.stdout.write("%s\n" % (format % args))
        sys.stdout.flush()


def main():
    directory = sys.argv[1]
    handler = lambda *a, **k: Handler(*a, directory=directory, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    print("Serving HTTP on 127.0.0.1 port %d (http://127.0.0.1:%d/) ..." % (server.server_port, server.server_port))
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
