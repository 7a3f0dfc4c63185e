#!/usr/bin/python3
"""FTP server for the tests and the demo (pyftpdlib on 127.0.0.1).

Any user "<kind>-<tag>" with the password "secret" logs in to ROOT/<tag>, created on
first login with BilvaronBAK/AGA00 and the ten AGA folders. <kind> picks a behaviour:
  rw        normal               ro        read-only
  drop<N>   data connection dropped after N bytes (both directions)
  slow      16 KB/s transfers    norename  RNTO refused over an existing file
  drip      transfers and listings at a few bytes a second (8 bytes, then about 2 s
            of nothing), both ways; replies at full speed
  link      12.5 MB/s transfers, a 100 Mbit/s link (for the benches)
  nomlsd    LIST only (Unix)     dos       LIST only, DOS/IIS style
  sub       login directory /home/user (BilvaronBAK below it)
  idle      control connection closed by the server after 1 s without a command
  nomdtm    MDTM refused (unknown command)   nosize    SIZE refused (unknown command)
  denymdtm  MDTM answered "550 Permission denied." (a server denying the command)
  denysize  SIZE answered the same way
  busy<N>   the first N logins of the tag answered "421 Too many users" and closed, as a
            server at its limit of connections
  storeonly may store and delete files, never rename them (RNFR refused)
Names travel as raw bytes (Windows-1252 kept byte for byte). The throttled kinds (slow,
drip) receive through a small socket buffer: as on a real slow line, what the server has
not read yet waits at the client, unacknowledged, instead of in this server's kernel.

Three listeners share the users: PORTFILE in clear; PORTFILE-tls with explicit TLS
(AUTH TLS offered, not required) and a self-signed certificate; PORTFILE-tls2 the same
with another certificate, as a server whose certificate changed. Certificates are made on
first start beside PORTFILE and kept, so that a demo's trusted key stays valid. Each login
appends "tls" or "clear" (how the password travelled) to ROOT/../logins/<tag>.

usage: ftp_server.py ROOT PORTFILE   (ephemeral ports, written to the port files)
"""
import os
import socket
import re
import sys
import time

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from OpenSSL import crypto
from pyftpdlib.handlers import (DTPHandler, FTPHandler, SSLConnection, ThrottledDTPHandler, TLS_DTPHandler,
                                TLS_FTPHandler)
from pyftpdlib.ioloop import IOLoop
from pyftpdlib.log import logger
from pyftpdlib.servers import FTPServer

PASSWORD = "secret"
AGA_FOLDERS = ["AGA00", "AGA10", "AGA28", "AGA29", "AGA34", "AGA37",
               "AGA44", "AGA45", "AGA49", "AGA56", "AGA64"]
USER_RE = re.compile(r"^(rw|ro|slow|drip|link|norename|storeonly|nomlsd|dos|sub|idle|nomdtm|nosize|denymdtm|denysize|drop(\d+)|busy(\d+))-([A-Za-z0-9_.]+)$")
SLOW_BYTES_PER_SECOND = 16 * 1024
DRIP_BYTES = 8
LINE_RECEIVE_BUFFER = 8192
LINK_BYTES_PER_SECOND = 100 * 1000 * 1000 // 8
SUB_LOGIN_DIR = "/home/user"
IDLE_SECONDS = 1


def parse_user(username):
    """(kind, drop limit or busy count or None, tag) or None when the name is not a fixture user."""
    m = USER_RE.match(username or "")
    if not m:
        return None
    for kind, group in (("drop", 2), ("busy", 3)):
        if m.group(group):
            return kind, int(m.group(group)), m.group(4)
    return m.group(1), None, m.group(4)


class FixtureAuthorizer(DummyAuthorizer):
    def __init__(self, root):
        super().__init__()
        self.root = root

    def home_of(self, username):
        return os.path.join(self.root, parse_user(username)[2])

    def validate_authentication(self, username, password, handler):
        parsed = parse_user(username)
        if parsed is None or password != PASSWORD:
            raise AuthenticationFailed("Authentication failed.")
        store = self.home_of(username)
        if parsed[0] == "sub":
            store = os.path.join(store, SUB_LOGIN_DIR.lstrip("/"))
        for aga in AGA_FOLDERS:
            os.makedirs(os.path.join(store, "BilvaronBAK", aga), exist_ok=True)

    def get_home_dir(self, username):
        return self.home_of(username)

    def has_user(self, username):
        return parse_user(username) is not None

    def has_perm(self, username, perm, path=None):
        return perm in self.get_perms(username)

    def get_perms(self, username):
        parsed = parse_user(username)
        kind = parsed[0] if parsed else None
        return {"ro": "elr", "storeonly": "elradmwMT"}.get(kind, "elradfmwMT")

    def get_msg_login(self, username):
        return "Login successful."

    def get_msg_quit(self, username):
        return "Goodbye."

    def impersonate_user(self, username, password):
        pass

    def terminate_impersonation(self, username):
        pass


class DroppingDTPHandler(DTPHandler):
    """Closes the data connection once the user's byte limit is reached."""

    def use_sendfile(self):
        return False

    def _left(self):
        return self.cmd_channel.drop_after - self.get_transmitted_bytes()

    def _drop(self):
        self._resp = ("426 Connection closed; transfer aborted.", logger.warning)
        self.close()

    def send(self, data):
        left = self._left()
        if left <= 0:
            self._drop()
            return 0
        sent = super().send(data[:left])
        if self._left() <= 0:
            self._drop()
        return sent

    def recv(self, buffer_size):
        left = self._left()
        if left <= 0:
            self._drop()
            return b""
        return super().recv(min(buffer_size, left))

    def handle_read(self):
        super().handle_read()
        if not self._closed and self._left() <= 0:
            self._drop()


class LineReceiveBuffer:
    """Acknowledges no more than a small buffer ahead of what the handler has read."""

    def __init__(self, sock, cmd_channel):
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, LINE_RECEIVE_BUFFER)
        super().__init__(sock, cmd_channel)


class SlowDTPHandler(LineReceiveBuffer, ThrottledDTPHandler):
    read_limit = SLOW_BYTES_PER_SECOND
    write_limit = SLOW_BYTES_PER_SECOND


class DripDTPHandler(LineReceiveBuffer, ThrottledDTPHandler):
    """DRIP_BYTES at a time (the buffers shrink to the limit), then the throttle's pause."""
    read_limit = DRIP_BYTES
    write_limit = DRIP_BYTES


class LinkDTPHandler(ThrottledDTPHandler):
    read_limit = LINK_BYTES_PER_SECOND
    write_limit = LINK_BYTES_PER_SECOND


class FixtureTlsDTPHandler(TLS_DTPHandler):
    """Readable during its handshake: clients that secure the data connection before
    sending the transfer command would otherwise find it closed (fixed after 1.5.7)."""

    def readable(self):
        return self._ssl_accepting or super().readable()


class TlsDroppingDTPHandler(DroppingDTPHandler, FixtureTlsDTPHandler):
    pass


class TlsSlowDTPHandler(SlowDTPHandler, FixtureTlsDTPHandler):
    pass


class TlsLinkDTPHandler(LinkDTPHandler, FixtureTlsDTPHandler):
    pass


class TlsDripDTPHandler(DripDTPHandler, FixtureTlsDTPHandler):
    pass


class DosFS(AbstractedFS):
    """LIST in the DOS/IIS style: "03-14-05  11:30PM       <DIR>          AGA10"."""

    def format_list(self, basedir, listing, ignore_err=True):
        for name in listing:
            try:
                st = self.lstat(os.path.join(basedir, name))
            except OSError:
                if ignore_err:
                    continue
                raise
            t = time.gmtime(st.st_mtime)
            stamp = time.strftime("%m-%d-%y  %I:%M%p", t)
            if self.isdir(os.path.join(basedir, name)):
                line = "%s       <DIR>          %s\r\n" % (stamp, name)
            else:
                line = "%s %20d %s\r\n" % (stamp, st.st_size, name)
            yield line.encode("utf8", self.cmd_channel.unicode_errors)


class FixtureHandler(FTPHandler):
    unicode_errors = "surrogateescape"
    auth_failed_timeout = 0
    drop_after = 0
    kind_dtp_handlers = {"drop": DroppingDTPHandler, "slow": SlowDTPHandler, "link": LinkDTPHandler,
                         "drip": DripDTPHandler}

    busy_refusals = {}  # tag: logins refused so far

    def ftp_USER(self, line):
        parsed = parse_user(line)
        kind = parsed[0] if parsed else "rw"
        if kind == "busy" and self.busy_refusals.get(parsed[2], 0) < parsed[1]:
            self.busy_refusals[parsed[2]] = self.busy_refusals.get(parsed[2], 0) + 1
            self.respond("421 Too many users, try again later.")
            return self.close_when_done()
        refused = {"nomlsd": ("MLSD", "MLST"), "dos": ("MLSD", "MLST"),
                   "nomdtm": ("MDTM",), "nosize": ("SIZE",)}.get(kind, ())
        if refused:
            self.proto_cmds = {k: v for k, v in type(self).proto_cmds.items() if k not in refused}
        if kind == "dos":
            self.abstracted_fs = DosFS
        if kind == "drop":
            self.drop_after = parsed[1]
        if kind in self.kind_dtp_handlers:
            self.dtp_handler = self.kind_dtp_handlers[kind]
        if kind == "idle":
            self._idler.cancel()
            self._idler = self.ioloop.call_later(IDLE_SECONDS, self.handle_timeout,
                                                 _errback=self.handle_error)
        self.kind = kind
        return super().ftp_USER(line)

    def on_login(self, username):
        if self.kind == "sub":
            self.fs.cwd = SUB_LOGIN_DIR
        logins = os.path.join(os.path.dirname(self.authorizer.root), "logins")
        os.makedirs(logins, exist_ok=True)
        with open(os.path.join(logins, parse_user(username)[2]), "a") as f:
            f.write("tls\n" if getattr(self, "_ssl_established", False) else "clear\n")

    def ftp_MDTM(self, path):
        if self.kind == "denymdtm":
            return self.respond("550 Permission denied.")
        return super().ftp_MDTM(path)

    def ftp_SIZE(self, path):
        if self.kind == "denysize":
            return self.respond("550 Permission denied.")
        return super().ftp_SIZE(path)

    def ftp_RNTO(self, path):
        if self.kind == "norename" and self.fs.lexists(path):
            self._rnfr = None
            self.respond("550 File exists.")
            return None
        return super().ftp_RNTO(path)


class FixtureTlsHandler(FixtureHandler, TLS_FTPHandler):
    dtp_handler = FixtureTlsDTPHandler
    kind_dtp_handlers = {"drop": TlsDroppingDTPHandler, "slow": TlsSlowDTPHandler, "link": TlsLinkDTPHandler,
                         "drip": TlsDripDTPHandler}


def certificate_file(path):
    """A self-signed certificate for 127.0.0.1 with its key, made once and kept."""
    if not os.path.exists(path):
        key = crypto.PKey()
        key.generate_key(crypto.TYPE_RSA, 2048)
        cert = crypto.X509()
        cert.get_subject().CN = "127.0.0.1"
        cert.set_serial_number(int.from_bytes(os.urandom(8), "big"))
        cert.gmtime_adj_notBefore(-86400)
        cert.gmtime_adj_notAfter(10 * 365 * 86400)
        cert.set_issuer(cert.get_subject())
        cert.set_pubkey(key)
        cert.sign(key, "sha256")
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
            f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
        os.replace(tmp, path)
    return path


def tls_handler(certfile):
    handler = type("TlsHandler", (FixtureTlsHandler,), {"certfile": certfile, "ssl_context": None})
    # Clients resume the control connection's TLS session on the data connections;
    # OpenSSL refuses that unless the server names its session context.
    handler.get_ssl_context().set_session_id(b"sauvnet-fixture")
    return handler


def listen(handler, port_file):
    server = FTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 256
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d\n" % server.address[1])
    os.replace(tmp, port_file)
    return server


def patch_idle_poll():
    """The scheduler may ask for a 0 s wait, which poll() takes as "forever"."""
    original = IOLoop.poll

    def poll(self, timeout):
        return original(self, 0.001 if timeout == 0 else timeout)

    IOLoop.poll = poll


def main():
    root, port_file = sys.argv[1], sys.argv[2]
    os.makedirs(root, exist_ok=True)
    patch_idle_poll()
    FixtureHandler.authorizer = FixtureAuthorizer(root)
    FixtureHandler.passive_ports = None
    # The TLS listeners first: whoever waits for PORTFILE finds them all.
    listen(tls_handler(certificate_file(port_file + "-tls.pem")), port_file + "-tls")
    listen(tls_handler(certificate_file(port_file + "-tls2.pem")), port_file + "-tls2")
    listen(FixtureHandler, port_file).serve_forever()


if __name__ == "__main__":
    main()
