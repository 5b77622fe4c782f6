import json


def _num(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, float):
        r = round(v, 4)
        if r == int(r):
            return str(int(r))
        return repr(r)
    return json.dumps(v, ensure_ascii=False)


def _inline(v):
    if isinstance(v, dict):
        return "{" + ", ".join(json.dumps(k) + ": " + _inline(x) for k, x in v.items()) + "}"
    if isinstance(v, list):
        return "[" + ", ".join(_inline(x) for x in v) + "]"
    return _num(v)


def dumps(v, indent=0, width=100):
    pad = "  " * indent
    s = _inline(v)
    if len(pad) + len(s) <= width or not isinstance(v, (dict, list)) or not v:
        return s
    inner = "  " * (indent + 1)
    if isinstance(v, dict):
        items = []
        for k, x in v.items():
            items.append(inner + json.dumps(k) + ": " + dumps(x, indent + 1, width).lstrip())
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    items = [inner + dumps(x, indent + 1, width).lstrip() for x in v]
    return "[\n" + ",\n".join(items) + "\n" + pad + "]"


def write(path, v):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(v) + "\n")
