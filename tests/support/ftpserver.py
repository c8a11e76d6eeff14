#!/usr/bin/python3
"""A real FTP server on 127.0.0.1 for the updater's tests and benchmarks.

Usage: ftpserver.py ROOT [USER PASSWORD]
Serves ROOT to USER (default "ftp") with PASSWORD (default "vkq"), every
right granted, on a free port; prints "port N" once it listens and runs until
its standard input closes (so it ends with the test that started it).
"""
import logging
import sys
import threading
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root = sys.argv[1]
    user = sys.argv[2] if len(sys.argv) > 2 else "ftp"
    password = sys.argv[3] if len(sys.argv) > 3 else "vkq"

    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    # Refused logins are answered at once, not after pyftpdlib's 3 s delay.
    Handler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("port %d" % server.address[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
