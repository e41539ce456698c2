#!/usr/bin/env python3
"""Serves a site folder (make-site.py's) on 127.0.0.1 as a web host should: only the files in it
(no listings, nothing outside), each in its precompressed brotli or gzip copy when the browser
takes it (Content-Encoding, Vary), hashed names cached for good (immutable), the rest revalidated
(no-cache, with an ETag), and the page's Content-Security-Policy.

usage: serve.py --dir SITE --port PORT
"""
import argparse
import email.utils
import hashlib
import http.server
import os
import re
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
    '.png': 'image/png', '.pack': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
    '.plist': 'application/xml', '.xml': 'application/xml',
}
HASHED = re.compile(r'\.[0-9a-f]{12}\.[A-Za-z0-9]+$')
CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"


class Handler(http.server.BaseHTTPRequestHandler):
    root = '.'
    protocol_version = 'HTTP/1.1'

    def log_message(self, fmt, *args):
        sys.stderr.write('web-serve: %s %s\n' % (self.address_string(), fmt % args))

    def do_HEAD(self):
        self.serve(head=True)

    def do_GET(self):
        self.serve(head=False)

    def file_of(self):
        """The file the path names inside the root (resolved each time), or None."""
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        try:
            from urllib.parse import unquote
            path = unquote(path, errors='strict')
        except UnicodeDecodeError:
            return None
        if '\0' in path or not path.startswith('/'):
            return None
        if path.endswith('/'):
            path += 'index.html'
        root = os.path.realpath(self.root)
        full = os.path.realpath(os.path.join(root, path.lstrip('/')))
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            return None
        return full

    def serve(self, head):
        full = self.file_of()
        if not full:
            self.send_error(404)
            return
        accepted = self.headers.get('Accept-Encoding', '')
        encodings = [t.split(';')[0].strip() for t in accepted.split(',')]
        body, encoding = full, None
        for enc, ext in (('br', '.br'), ('gzip', '.gz')):
            if enc in encodings and os.path.isfile(full + ext):
                body, encoding = full + ext, enc
                break
        stat = os.stat(body)
        etag = '"%s"' % hashlib.sha1(f'{body}:{stat.st_size}:{stat.st_mtime_ns}'.encode()).hexdigest()[:16]
        name = os.path.basename(full)
        cache = 'public, max-age=31536000, immutable' if HASHED.search(name) else 'no-cache'
        headers = {
            'Content-Type': TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'),
            'Cache-Control': cache, 'ETag': etag, 'Vary': 'Accept-Encoding',
            'Last-Modified': email.utils.formatdate(stat.st_mtime, usegmt=True),
            'Content-Security-Policy': CSP, 'X-Content-Type-Options': 'nosniff',
        }
        if encoding:
            headers['Content-Encoding'] = encoding
        if self.headers.get('If-None-Match') == etag:
            self.send_response(304)
            for k in ('Cache-Control', 'ETag', 'Vary'):
                self.send_header(k, headers[k])
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        self.send_header('Content-Length', str(stat.st_size))
        self.end_headers()
        if head:
            return
        with open(body, 'rb') as f:
            while True:
                chunk = f.read(1 << 16)
                if not chunk:
                    break
                try:
                    self.wfile.write(chunk)
                except (BrokenPipeError, ConnectionResetError):
                    return


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--dir', required=True)
    ap.add_argument('--port', type=int, default=8080)
    a = ap.parse_args()
    Handler.root = a.dir
    server = http.server.ThreadingHTTPServer(('127.0.0.1', a.port), Handler)
    server.daemon_threads = True
    print(f'web-serve: http://127.0.0.1:{a.port}/ serves {a.dir}', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
