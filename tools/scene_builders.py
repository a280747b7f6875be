# The builders the scene generators share: objects, interface pieces and the JSON writer that
# keeps short objects on one line, so generated scenes stay readable and diff well.
import json

_next = [1000]


def nid():
    """The next free id of the generated scene."""
    _next[0] += 1
    return _next[0]


def rt(pos=(0, 0), size=(100, 40), amin=None, amax=None, pivot=None):
    f = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if amin is not None:
        f["anchorMin"] = list(amin)
    if amax is not None:
        f["anchorMax"] = list(amax)
    if pivot is not None:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def img(color, raycast=True):
    f = {"color": color}
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def txt(text, size=22, color="#FFFFFF", align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": text, "fontSize": size, "color": color, "alignment": align,
                                        "raycastTarget": False}}


def obj(name, comps=None, children=None, id=None, active=True, transform=None, tag=None):
    o = {"id": id if id is not None else nid(), "name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def dump(v, ind=0):
    sp = '  ' * ind
    if isinstance(v, dict):
        flat = json.dumps(v, ensure_ascii=False)
        if len(flat) + len(sp) <= 116:
            return flat
        items = [f'{sp}  {json.dumps(k)}: {dump(x, ind + 1).lstrip()}' for k, x in v.items()]
        return '{\n' + ',\n'.join(items) + '\n' + sp + '}'
    if isinstance(v, list):
        flat = json.dumps(v, ensure_ascii=False)
        if len(flat) + len(sp) <= 116:
            return flat
        items = [sp + '  ' + dump(x, ind + 1).lstrip() for x in v]
        return '[\n' + ',\n'.join(items) + '\n' + sp + ']'
    return json.dumps(v, ensure_ascii=False)
