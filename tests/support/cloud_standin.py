#!/usr/bin/env python3
"""A stand-in of the cloud account service and of a device's own web server, for tests.

Both listen on free loopback ports. The test drives the stand-in through stdin and stdout, one
JSON object per line each way; the first line written is {"cloud": port, "web": port}.

Commands ("op"):
  load_sim {"path"}            accounts and devices from the "cloud" section of a simulation file
  set {"accounts", "devices", "shares"}  replaces the given parts of the state
  state                        the state as it is now
  script {"method", "path", "status", "body", "size", "delay_ms", "times", "server"}
                               canned replies for matching requests (path "*" matches every path);
                               "size" pads the body to that many bytes
  web {"version", "pages"}     what the device web server answers
  tls {"cert", "key"}          starts an https cloud port with that certificate: {"https": port}
  journal                      the requests so far: server, method, raw path, headers, body
  clear                        forgets journal and scripts
"""

import base64
import hashlib
import json
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOCK = threading.Lock()
STATE = {"accounts": [], "devices": [], "shares": []}
SCRIPTS = []
JOURNAL = []
WEB = {"version": None, "pages": {}}


def md5(text):
    return hashlib.md5(text.encode("latin-1", "replace")).hexdigest()


def account_named(user):
    for a in STATE["accounts"]:
        if a["user"] == user or a.get("login", a["user"]) == user:
            return a
    return None


def sim_account(a):
    digest = a.get("md5") or md5(a.get("password", "admin"))
    return {"user": a["user"], "login": a.get("login", a["user"]), "md5": digest.lower()}


def sim_device(d):
    # The list fields of a cloud device; "password" is what the SDK stand-in's cloud login takes.
    return {
        "name": d["name"],
        "password": d.get("password", "admin"),
        "reg_code": d.get("reg_code", ""),
        "account": d.get("account", ""),
        "online": d.get("online", True),
        "display_name": d.get("display_name", d["name"]),
        "ip": d.get("ip", ""),
        "type": d.get("type", ""),
        "users": d.get("users", "admin"),
        "valid_secs": d.get("valid_secs", ""),
        "extra": d.get("extra", {}),
    }


def device_object(d, shared_by=None):
    obj = {
        "sn": d["reg_code"], "n": d["name"], "n2": d["display_name"], "ip": d["ip"], "t": d["type"],
        "du": d["users"], "dp": d["password"], "sf": "true" if shared_by else "false",
        "os": "true" if d["online"] else "false", "dt": str(d["valid_secs"]),
        "li": "", "pl": "", "lp": "", "np": "",
    }
    if shared_by:
        obj["so"] = shared_by
    obj.update(d.get("extra", {}))
    return obj


def visible_devices(login):
    out = []
    for d in STATE["devices"]:
        if d["account"] in ("", login):
            out.append(device_object(d))
    for s in STATE["shares"]:
        if s["st"] == login:
            for d in STATE["devices"]:
                if d["name"] == s["n"]:
                    out.append(device_object(d, shared_by=s["owner"]))
    return out


def share_object(s):
    dev = next((d for d in STATE["devices"] if d["name"] == s["n"]), None)
    return {"n": s["n"], "n2": dev["display_name"] if dev else "", "stu": s["st"], "du": s["du"],
            "sd": s["sd"], "dt": s["sdt"]}


def reply(result=0, data=None):
    body = {"result": result}
    if data is not None:
        body["data"] = data
    return 200, json.dumps(body)


def handle_post(fields, login_of_request):
    t = fields.get("t")
    user = fields.get("u", "")
    acc = account_named(user)
    if t == "Register" and fields.get("cf") == "true":
        if acc:
            return reply(0, {"fr": 22})
        STATE["accounts"].append({"user": user, "login": user, "md5": fields.get("p", "")})
        return reply(0, {"fr": 0})
    if acc is None:
        return reply(15)
    if fields.get("p") != acc["md5"]:
        return reply(16)
    login = acc["login"]
    if t == "Register":
        if "np" in fields:
            acc["md5"] = fields["np"]
            return reply(0, {"fr": 0})
        sn = fields.get("sn")
        if sn is None:
            return reply(0, {"u": login})
        dev = next((d for d in STATE["devices"] if d["reg_code"] == sn), None)
        if "n" not in fields:  # registration
            if dev is None:
                return reply(0, {"fr": 21})
            if dev["account"] == login:
                return reply(0, {"fr": 22})
            if any(d["name"] == fields.get("n2") and d is not dev for d in STATE["devices"]):
                return reply(0, {"fr": 20})
            dev["account"] = login
            dev["display_name"] = fields.get("n2", "")
            return reply(0, {"n": dev["name"], "fr": 0})
        if dev is None or dev["account"] not in ("", login):
            return reply(0, [{"fr": 23}])
        if "n2" not in fields:  # removal
            dev["account"] = "-"
            return reply(0, [{"fr": 0}])
        dev["display_name"] = fields["n2"]
        return reply(0, {"fr": 0})
    if t == "ShareSet":
        STATE["shares"] = [s for s in STATE["shares"] if not (s["n"] == fields.get("n") and s["st"] == fields.get("st"))]
        STATE["shares"].append({"n": fields.get("n", ""), "st": fields.get("st", ""), "du": fields.get("du", ""),
                                "sd": fields.get("sd", ""), "sdt": fields.get("sdt", ""), "owner": login})
        return reply(0, {"fr": 0})
    if t == "ShareCancel":
        if fields.get("of") == "true":
            keep = [s for s in STATE["shares"] if not (s["n"] == fields.get("n") and s["st"] == fields.get("st"))]
        else:
            keep = [s for s in STATE["shares"] if not (s["n"] == fields.get("n") and s["st"] == login)]
        found = len(keep) != len(STATE["shares"])
        STATE["shares"] = keep
        return reply(0, {"fr": 0 if found else 23})
    if t == "ShareModify":
        for d in STATE["devices"]:
            if d["name"] == fields.get("on"):
                d["display_name"] = fields.get("nn2", "")
                return reply(0, {"fr": 0})
        return reply(0, {"fr": 23})
    return reply(1)


def authenticated(headers):
    value = headers.get("Authorization", "")
    if not value.startswith("Basic "):
        return None
    try:
        user, _, password = base64.b64decode(value[6:]).decode("utf-8").partition(":")
    except Exception:
        return None
    acc = account_named(user)
    if acc is None or acc["login"] != user or acc["md5"] != password:
        return None
    return user


def handle_get(path, headers):
    login = authenticated(headers)
    if login is None:
        return 401, json.dumps({"result": 16})
    parts = path.split("/")
    # "", "v2", "m" or "p", then the name (decoded) when one is given
    if len(parts) < 3 or parts[1] != "v2" or parts[2] not in ("m", "p") or len(parts) > 4:
        return 404, "not found"
    name = urllib.parse.unquote(parts[3]) if len(parts) == 4 else None
    if parts[2] == "m":
        items = [d for d in visible_devices(login) if name is None or d["n"] == name]
    else:
        items = [share_object(s) for s in STATE["shares"]
                 if s["owner"] == login and (name is None or s["n"] == name)]
    return reply(0, items)


def take_script(server, method, path):
    for s in SCRIPTS:
        if s.get("server", "cloud") != server or s.get("method", method) != method:
            continue
        if s.get("path", "*") not in ("*", path):
            continue
        if s.get("times", -1) == 0:
            continue
        if s.get("times", -1) > 0:
            s["times"] -= 1
        return s
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_kind = "cloud"

    def log_message(self, *args):
        pass

    def serve(self, method):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace") if length > 0 else ""
        raw = self.path
        path = urllib.parse.urlsplit(raw).path
        with LOCK:
            JOURNAL.append({"server": self.server_kind, "method": method, "path": raw,
                            "headers": {k: v for k, v in self.headers.items()}, "body": body})
            script = take_script(self.server_kind, method, path)
            if script is not None:
                status, text = script.get("status", 200), script.get("body", "")
                if script.get("size"):
                    text = text + " " * max(0, script["size"] - len(text))
                delay = script.get("delay_ms", 0)
            else:
                delay = 0
                status, text = self.answer(method, path, body)
        if delay:
            time.sleep(delay / 1000.0)
        data = text.encode("utf-8")
        try:
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            if status in (301, 302):
                self.send_header("Location", "/v2/elsewhere")
            self.end_headers()
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def answer(self, method, path, body):
        if self.server_kind == "web":
            page = path.lstrip("/")
            if page == "Version.html" and WEB["version"] is not None:
                return 200, json.dumps(WEB["version"])
            if page in WEB["pages"]:
                return 200, json.dumps(WEB["pages"][page])
            return 404, "not found"
        if method == "POST":
            if path != "/v2/s":
                return 404, "not found"
            try:
                fields = json.loads(body)
            except ValueError:
                return 200, json.dumps({"result": 1})
            if not isinstance(fields, dict):
                return 200, json.dumps({"result": 1})
            return handle_post(fields, None)
        return handle_get(path, self.headers)

    def do_GET(self):
        self.serve("GET")

    def do_POST(self):
        self.serve("POST")


def start(kind, context=None):
    handler = type(kind.capitalize() + "Handler", (Handler,), {"server_kind": kind})
    server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    if context is not None:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def command(cmd):
    op = cmd.get("op")
    with LOCK:
        if op == "load_sim":
            with open(cmd["path"], encoding="utf-8") as f:
                cloud = json.load(f).get("cloud", {})
            STATE["accounts"] = [sim_account(a) for a in cloud.get("accounts", [])]
            STATE["devices"] = [sim_device(d) for d in cloud.get("devices", [])]
            STATE["shares"] = []
            return {"ok": True}
        if op == "set":
            if "accounts" in cmd:
                STATE["accounts"] = [sim_account(a) for a in cmd["accounts"]]
            if "devices" in cmd:
                STATE["devices"] = [sim_device(d) for d in cmd["devices"]]
            if "shares" in cmd:
                STATE["shares"] = cmd["shares"]
            return {"ok": True}
        if op == "state":
            return STATE
        if op == "script":
            SCRIPTS.append(dict(cmd))
            return {"ok": True}
        if op == "web":
            WEB["version"] = cmd.get("version")
            WEB["pages"] = cmd.get("pages", {})
            return {"ok": True}
        if op == "journal":
            return {"requests": JOURNAL}
        if op == "clear":
            JOURNAL.clear()
            SCRIPTS.clear()
            return {"ok": True}
    if op == "tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cmd["cert"], cmd["key"])
        server = start("cloud", context)
        return {"https": server.server_address[1]}
    return {"error": "unknown op"}


def main():
    cloud = start("cloud")
    web = start("web")
    print(json.dumps({"cloud": cloud.server_address[1], "web": web.server_address[1]}), flush=True)
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            answer = command(json.loads(line))
        except Exception as e:  # the test sees what went wrong
            answer = {"error": str(e)}
        print(json.dumps(answer), flush=True)


if __name__ == "__main__":
    main()
