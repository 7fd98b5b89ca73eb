#!/usr/bin/python3
"""SMTP peers for the mail tests, on 127.0.0.1 and a free port.

  smtp_peer.py certs DIR
      writes a throw-away CA (ca.pem), a server certificate for 127.0.0.1 and localhost signed by
      it (server.pem, server.key) and a self-signed one nobody trusts (rogue.pem, rogue.key).
  smtp_peer.py serve MODE EVENTS [--cert PEM --key KEY] [--auth] [--refuse ADDR=CODE ...]
      MODE: plain, ssl (TLS from the first byte), starttls, or a scripted peer: drop-in-data,
      code-only, greet421, greet554, silent, starttls-inject, drip (a greeting of continuation lines,
      one every 50 ms, never ending), flood (10000 continuation lines at once, then nothing). Prints "PORT n" once listening, then serves until
      stdin closes. Every connection, message and closed connection (with everything the client
      sent) is appended to EVENTS as one JSON line before the client sees the reply.
"""

import asyncio
import base64
import datetime
import ipaddress
import json
import os
import ssl
import sys

USER = b"mailer"
PASSWORD = b"s3cret-pass"


def make_certs(folder):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    now = datetime.datetime.utcnow()

    def key():
        return ec.generate_private_key(ec.SECP256R1())

    def write(name, data):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    def pem_key(k):
        return k.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                               serialization.NoEncryption())

    def server_cert(k, issuer_name, issuer_key, cn):
        san = x509.SubjectAlternativeName([x509.DNSName("localhost"),
                                           x509.IPAddress(ipaddress.ip_address("127.0.0.1"))])
        return (x509.CertificateBuilder()
                .subject_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, cn)]))
                .issuer_name(issuer_name).public_key(k.public_key())
                .serial_number(x509.random_serial_number())
                .not_valid_before(now - datetime.timedelta(days=1))
                .not_valid_after(now + datetime.timedelta(days=2))
                .add_extension(san, critical=False)
                .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
                .sign(issuer_key, hashes.SHA256()))

    ca_key = key()
    ca_name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "mail test CA")])
    ca = (x509.CertificateBuilder().subject_name(ca_name).issuer_name(ca_name)
          .public_key(ca_key.public_key()).serial_number(x509.random_serial_number())
          .not_valid_before(now - datetime.timedelta(days=1))
          .not_valid_after(now + datetime.timedelta(days=2))
          .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
          .add_extension(x509.KeyUsage(digital_signature=True, key_cert_sign=True, crl_sign=True,
                                       content_commitment=False, key_encipherment=False,
                                       data_encipherment=False, key_agreement=False,
                                       encipher_only=False, decipher_only=False), critical=True)
          .sign(ca_key, hashes.SHA256()))
    write("ca.pem", ca.public_bytes(serialization.Encoding.PEM))
    server_key = key()
    write("server.key", pem_key(server_key))
    write("server.pem", server_cert(server_key, ca_name, ca_key, "localhost")
          .public_bytes(serialization.Encoding.PEM))
    rogue_key = key()
    rogue_name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "localhost")])
    write("rogue.key", pem_key(rogue_key))
    write("rogue.pem", server_cert(rogue_key, rogue_name, rogue_key, "localhost")
          .public_bytes(serialization.Encoding.PEM))


class Events:
    def __init__(self, path):
        self.path = path
        self.count = 0

    def add(self, **event):
        with open(self.path, "a", encoding="utf-8") as f:
            f.write(json.dumps(event) + "\n")
            f.flush()

    def next_connection(self):
        self.count += 1
        return self.count


def b64(data):
    return base64.b64encode(bytes(data)).decode("ascii")


def serve_aiosmtpd(mode, events, options, loop):
    from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

    refused = options["refuse"]

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            code = refused.get(address)
            if code is None:
                envelope.rcpt_tos.append(address)
                return "250 OK"
            if code == 251:
                # A hook that answers must keep the address itself.
                envelope.rcpt_tos.append(address)
                return "251 User not local; will forward"
            return "550 No such user here"

        async def handle_DATA(self, server, session, envelope):
            events.add(kind="message", conn=server.conn_id, mail_from=envelope.mail_from,
                       rcpt_tos=envelope.rcpt_tos, data=b64(envelope.content),
                       tls=session.ssl is not None or mode == "ssl")
            return "250 OK"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login == USER and auth_data.password == PASSWORD
        events.add(kind="auth", conn=server.conn_id, mechanism=mechanism, ok=ok)
        # handled=False: aiosmtpd answers a refusal with 535 itself.
        return AuthResult(success=ok, handled=False)

    tls_context = None
    if options["cert"]:
        tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls_context.load_cert_chain(options["cert"], options["key"])

    class RecordingSMTP(SMTP):
        def connection_made(self, transport):
            if not hasattr(self, "conn_id"):
                self.conn_id = events.next_connection()
                self.transcript = bytearray()
                events.add(kind="connect", conn=self.conn_id)
            super().connection_made(transport)

        def data_received(self, data):
            self.transcript += data
            super().data_received(data)

        def connection_lost(self, error):
            events.add(kind="closed", conn=self.conn_id, transcript=b64(self.transcript))
            super().connection_lost(error)

    kwargs = dict(hostname="localhost", loop=loop)
    if options["auth"]:
        kwargs.update(authenticator=authenticator, auth_require_tls=(mode == "starttls"))
    if mode == "starttls":
        kwargs.update(tls_context=tls_context)

    def factory():
        return RecordingSMTP(Handler(), **kwargs)

    server_ssl = tls_context if mode == "ssl" else None
    return loop.create_server(factory, host="127.0.0.1", port=0, ssl=server_ssl)


class ScriptedPeer(asyncio.Protocol):
    """What aiosmtpd does not do: odd greetings, code-only final lines, a close inside DATA."""

    def __init__(self, mode, events):
        self.mode = mode
        self.events = events
        self.buffer = b""
        self.transcript = bytearray()
        self.in_data = False

    def connection_made(self, transport):
        self.transport = transport
        self.conn_id = self.events.next_connection()
        self.events.add(kind="connect", conn=self.conn_id)
        greeting = {"greet421": b"421 localhost busy\r\n", "greet554": b"554 localhost no service\r\n",
                    "code-only": b"220\r\n", "drop-in-data": b"220 localhost ready\r\n",
                    "starttls-inject": b"220 localhost ready\r\n"}.get(self.mode)
        if greeting:
            transport.write(greeting)
        if self.mode == "drip":
            self.drip()
        elif self.mode == "flood":
            transport.write(b"220-still greeting\r\n" * 10000)

    def drip(self):
        if not self.transport.is_closing():
            self.transport.write(b"220-still greeting\r\n")
            asyncio.get_running_loop().call_later(0.05, self.drip)

    def connection_lost(self, error):
        self.events.add(kind="closed", conn=self.conn_id, transcript=b64(self.transcript))

    def data_received(self, data):
        self.transcript += data
        if self.mode in ("silent", "greet421", "greet554", "drip", "flood"):
            if b"QUIT\r\n" in self.transcript:
                self.transport.write(b"221 bye\r\n")
                self.transport.close()
            return
        self.buffer += data
        if self.in_data:
            if self.mode == "drop-in-data":
                self.transport.close()
                return
            if b"\r\n.\r\n" not in self.buffer:
                return
            self.events.add(kind="message", conn=self.conn_id, mail_from="", rcpt_tos=[],
                            data=b64(self.buffer.split(b"\r\n.\r\n")[0]), tls=False)
            self.buffer = self.buffer.split(b"\r\n.\r\n", 1)[1]
            self.in_data = False
            self.transport.write(b"250\r\n")
        while b"\r\n" in self.buffer and not self.in_data:
            line, self.buffer = self.buffer.split(b"\r\n", 1)
            verb = line.split(b" ")[0].upper()
            if verb == b"EHLO":
                self.transport.write(b"250-localhost\r\n250\r\n" if self.mode == "code-only"
                                     else b"250-localhost\r\n250 8BITMIME\r\n")
            elif verb == b"STARTTLS" and self.mode == "starttls-inject":
                # A reply slipped in before the handshake, as a man in the middle would.
                self.transport.write(b"220 go ahead\r\n250 injected\r\n")
            elif verb in (b"MAIL", b"RCPT"):
                self.transport.write(b"250\r\n" if self.mode == "code-only" else b"250 OK\r\n")
            elif verb == b"DATA":
                self.in_data = True
                self.transport.write(b"354\r\n" if self.mode == "code-only" else b"354 go on\r\n")
                if self.buffer and self.mode == "drop-in-data":
                    self.transport.close()
                    return
            elif verb == b"QUIT":
                self.transport.write(b"221\r\n")
                self.transport.close()
                return
            else:
                self.transport.write(b"502 not here\r\n")


async def serve(mode, events_path, options):
    loop = asyncio.get_running_loop()
    events = Events(events_path)
    if mode in ("plain", "ssl", "starttls"):
        server = await serve_aiosmtpd(mode, events, options, loop)
    else:
        server = await loop.create_server(lambda: ScriptedPeer(mode, events), host="127.0.0.1", port=0)
    port = server.sockets[0].getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()
    # Serve until the test closes our stdin (or ends).
    stdin_closed = loop.create_future()
    loop.add_reader(sys.stdin.fileno(),
                    lambda: stdin_closed.done() or (os.read(sys.stdin.fileno(), 4096) or stdin_closed.set_result(True)))
    await stdin_closed
    server.close()


def main(argv):
    if len(argv) == 3 and argv[1] == "certs":
        make_certs(argv[2])
        return 0
    if len(argv) < 4 or argv[1] != "serve":
        sys.stderr.write(__doc__)
        return 2
    options = {"cert": None, "key": None, "auth": False, "refuse": {}}
    args = argv[4:]
    while args:
        arg = args.pop(0)
        if arg == "--cert":
            options["cert"] = args.pop(0)
        elif arg == "--key":
            options["key"] = args.pop(0)
        elif arg == "--auth":
            options["auth"] = True
        elif arg == "--refuse":
            address, code = args.pop(0).rsplit("=", 1)
            options["refuse"][address] = int(code)
        else:
            sys.stderr.write("unknown option %s\n" % arg)
            return 2
    asyncio.run(serve(argv[2], argv[3], options))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
