"""Reading the runner's dumps in the script tests: `import dumps`."""
import json


def read(path):
    """Every dump a run wrote to one file, in order."""
    text, dec, out, i = open(path).read(), json.JSONDecoder(), [], 0
    while True:
        while i < len(text) and text[i].isspace():
            i += 1
        if i >= len(text):
            return out
        d, i = dec.raw_decode(text, i)
        out.append(d)


def one(d, kind):
    """The first object of a kind on the dump's screen, or None."""
    return next((o for o in d["objects"] if o["kind"] == kind), None)


def kinds(d):
    """The kinds of the dump's objects, in creation order."""
    return [o["kind"] for o in d["objects"]]
