"""Inputs made to be slow, deep or large: a piece repeated until it fills the scan window."""

import ast
import base64
import dataclasses
import pathlib
import re

SOURCES = pathlib.Path(__file__).resolve().parent.parent / "src"
KIB = 1024
MIB = 1024 * KIB


@dataclasses.dataclass(frozen=True)
class Frame:
    """What makes the module take an object for one type, and how much of such an object it reads."""

    name: str
    head: str
    tail: str
    window: int


SCRIPT = Frame("case.js", "var first = 1;\n", "", 5 * MIB)
# The syntax-tree detectors see only short scripts that their prefilter passes.
PARSED = Frame("case.js", "var first = 1; try { asd } catch (e) {}\n", "", 128 * KIB - 1)
PAGE = Frame("case.html", "<html><body>", "", 5 * MIB)
PAGE_SCRIPT = Frame("case.html", "<html><body><script>", "</script>", 5 * MIB)
VBSCRIPT = Frame("case.vbs", "on error resume next\n" * 4, "", 5 * MIB)
PDF_SCRIPT = Frame("pdf_js_1", "", " execute", 2 * MIB)
PDF_FORM = Frame("pdf_form_1", "<script>", " execute", 2 * MIB)
PDF_LINK = Frame("pdf_uri_1", "(http://example.invalid", " execute)", 2 * MIB)
EXTENSION = Frame("case", "first = chrome.runtime;\n", "", 5 * MIB)


def encoded_number(value):
    """A length or checksum field of an encoded block: four little-endian bytes in base64."""
    return base64.b64encode(value.to_bytes(4, "little")).decode()


EMPTY_BLOCK = "#@~^" + encoded_number(0) + encoded_number(0) + "^#~@"
ENCODED = Frame("case.vbe", EMPTY_BLOCK + "\n", "", 5 * MIB)

RULE_SET_FRAMES = {
    "js": [PARSED],
    "rules_js": [SCRIPT],
    "rules_generic": [SCRIPT, PAGE_SCRIPT],
    "rules_page": [PAGE_SCRIPT, PDF_SCRIPT, PDF_FORM, EXTENSION],
    "rules_wsh": [VBSCRIPT],
}


def shorten(run):
    """A run of ten bytes or more as its piece and count."""
    piece, count = run[1], len(run[0]) // len(run[1])
    if len(run[0]) < 10:
        return run[0]
    return f"{piece}*{count}" if len(piece) == 1 else f"({piece})*{count}"


@dataclasses.dataclass(frozen=True)
class Case:
    frame: Frame
    piece: str  # in which {n} counts the repeats
    head: str = ""
    tail: str = ""
    size: int = 5 * MIB

    def bytes(self):
        head, tail = self.frame.head + self.head, self.tail + self.frame.tail
        room = min(self.size, self.frame.window) - len(head) - len(tail)
        if "{n}" in self.piece:
            pieces = (self.piece.replace("{n}", str(n)) for n in range(room // len(self.piece.replace("{n}", "0"))))
            return (head + "".join(pieces)[:room] + tail).encode("latin-1")
        return (head + self.piece * (room // len(self.piece)) + tail).encode("latin-1")

    def __str__(self):
        shown = re.sub(r"(.+?)\1+", shorten, self.head + self.piece)
        return f"{self.frame.name} of {min(self.size, self.frame.window) // KIB} KiB: {shown!r:.70}"


def staircase(steps, tail):
    """Escapes that each decode a pass after the one behind them, before a run of '%' of which each pass takes
    the other half: every pass reads the whole run anew and changes nothing of it."""
    return "".join("%" + "25" * step for step in range(steps, 0, -1)) + "%" * (4 * MIB) + tail


# The states in which a page is tokenized: runs that open each of them again and again, and elements of raw text
# left open, so that the rest of the page is read in them.
PAGE_STATE_PIECES = ("<!--<script>", "</script", "</scrip", "<script>", "<?", "<!", "<!-->", "<!--->", "--!>", "</ ",
                     "<%", "<#", "<![cdata[", '<a b="c<d" e=\'f\'>', "<a b=c<d ", '<a "b', "<a \\", "<svg><script>",
                     "<math>", "</svg>")
RAW_TEXT_ELEMENTS = ("noscript", "textarea", "title", "style", "xmp", "iframe", "noembed", "noframes", "script")
CONDITIONAL = "/*@cc_on @*/"
CONDITIONAL_PIECES = ("@", "@if(", "@if(a)", "@set @a=1 ", "/*@", "@*/", "/*@ a @*/", "/*@if(a)*/")
FRAME_TAG = '<iframe src="http://h{n}.example.invalid/a.php?id=1" width=1 height=1></iframe>'
# What the readers of a script take for strings, regular expressions and comments: runs that could each send a
# reader to the end of its line or of the text, or back over what it has read.
READING_PIECES = ("/", ")/", ")/[", "=/[", "}/a", "/a/*", "'", '"/*\n', "'\\\n", "`", "`${", "`${{a:", "\\'",
                  "// /*\n", "<!--", "<!-- /*\n", "\n--> /*", "//@cc_on\n", "/*@", "@*/", "/*@ a @*/", "/*@if*/",
                  "@_jscript_version ", "@set @a=1\n@a ")
LANGUAGE_CASES = [
    Case(SCRIPT, "25", head="%"),
    Case(VBSCRIPT, "25", head="%"),
    *(Case(SCRIPT, piece, head=head) for head, piece in (("&", "#38;"), ("\\", "x5c"), ("%", "u0025"))),
    Case(SCRIPT, "25", head="%&#" + "1" * MIB + "%"),
    Case(SCRIPT, staircase(1000, "%" + "25" * 1000 + "41")),
    *(Case(frame, piece) for frame in (SCRIPT, VBSCRIPT) for piece in ("'a'+", '"', "\\", "/*", "' \n", "a", "1,", "a+")),
    *(Case(PAGE, piece) for piece in ("<a>", "<a>x", "<", "<!--", "<?", "&#1", "x<!---->", "<b onclick=a>", "<script>a</script>")),
    *(Case(PAGE, piece, head="<a ") for piece in ("src ", "onload=a ", "%41")),
    Case(PAGE, '<script>a"</script>"/*'),
    Case(PAGE, FRAME_TAG),
    Case(PAGE, FRAME_TAG + '<a href="http://www.l{n}.invalid/">'),
    Case(PAGE, "<iframe src=a width=0 height=0 style=display:none>"),
    Case(PAGE, "<object id=o{n} classid=clsid:1><param name=a value=b></object><script language=vbscript>a</script>"),
    Case(PAGE, "<param name=a value=b>", head="<object classid=clsid:1>"),
    Case(PAGE, "<form action=a.php><input type=password><select><option>a</option></select></form>"),
    Case(PAGE, "<script src=http://example.invalid/a.php?id={n} type=a></script>"),
    Case(PAGE, "<style>a</style><div class=a><span id=a>"),
    Case(PAGE, "<script>try{asd}catch(e){}</script>", size=128 * KIB),
    Case(PAGE_SCRIPT, "\\/**/", head='"'),
    Case(PDF_LINK, "/part{n}"),
    *(Case(PARSED, piece) for piece in ("!", "new ", "(", "[", "{", "{}", "if(a)", "function f(){", "a,", "a+", "a=", "a?a:", "a:", "l{n}:", "@", "/[", "'")),
    Case(PARSED, ".b", head="a"),
    Case(PARSED, "k{n}:1,", head="a={", tail="}"),
    # Every statement and operator that counts towards the parser's limit of nesting, then constructs just past
    # it in a row, and what the parse reads on through behind one.
    *(Case(PARSED, piece) for piece in ("if(a);else ", "if(a){", "while(a)", "for(;;)", "with(a)", "do ", "try{", "switch(a){case 1:", "typeof ", "-", "x=function(){")),
    *(Case(PARSED, "{" * 501 + "x;" + "}" * 501 + tail) for tail in ("", "else{}", ";;)")),
    *(Case(PARSED, piece, head="{" * 501) for piece in ("}", ")", "a ", "else ", "/[", "a=/[/]/\n", "(a,")),
    # JScript's conditional compilation: directives before and after one has turned it on, conditions that never
    # close, and comments that the stripper keeps and the parser reads as code.
    *(Case(frame, piece, head=head) for frame in (SCRIPT, PARSED) for head in ("", CONDITIONAL) for piece in CONDITIONAL_PIECES),
    *(Case(frame, piece, head=head) for frame in (SCRIPT, PAGE_SCRIPT, PARSED) for head in ("/**/", CONDITIONAL) for piece in READING_PIECES),
    *(Case(frame, piece) for frame in (PAGE, PAGE_SCRIPT) for piece in PAGE_STATE_PIECES),
    *(Case(PAGE, piece, head=f"<{name}>") for name in RAW_TEXT_ELEMENTS for piece in ("a", "<!--", f"</{name}", "<script>")),
]


# Each further marker asks where a block would end; the lengths put the ends out of the host's sight, or
# among the headers that follow.
FAR_HEADER = "#@~^" + encoded_number(MIB)
STARTS = ("#@~^", "#@~^" + encoded_number(0), FAR_HEADER, "#@~^" + encoded_number(20), EMPTY_BLOCK, EMPTY_BLOCK + "><")
# With the frame's own, nine blocks: each decoding takes one off, so that the host has the storm behind them
# read at every level that it decodes.
LEVELS = EMPTY_BLOCK * 8 + "><"
LONG_BODY = "@&" * 40000  # of new lines, longer than the decoder's input
# Behind nine levels of blocks, a script that turns conditional compilation on and opens a comment of its code,
# then a run of '#' to the end of the object: each '#' may begin a marker at every level that decodes the run,
# and the page's script reads on into it.
CONDITIONAL_PAGE = "<html><body><script>" + CONDITIONAL + "/*@" + "@else " * ((128 * KIB - len(CONDITIONAL) - 3) // 6) + "</script>"
ENCODED_CASES = [
    *(Case(ENCODED, piece, head=head) for head in ("", LEVELS) for piece in STARTS),
    Case(ENCODED, "#@~^" + encoded_number(len(LONG_BODY)) + LONG_BODY + encoded_number(0) + "^#~@><"),
    Case(ENCODED, "\xc3\xa4", head=FAR_HEADER),
    Case(ENCODED, "@", head=FAR_HEADER),
    Case(ENCODED, FAR_HEADER + "\xa4" * 20),
    Case(SCRIPT, FAR_HEADER),
    Case(ENCODED, "#", head=LEVELS + CONDITIONAL_PAGE),
]


def read_words():
    rows = re.findall(r'^WORD\(\d+, (\w+), (".*")\)', (SOURCES / "words/words.def").read_text(), re.MULTILINE)
    return {name: ast.literal_eval(text) for name, text in rows if text != '""'}


def dictionary_cases():
    """Each word, and each list of words in a rule. Many rules look only at short texts, hence the two sizes."""
    words = read_words()
    cases = {Case(frame, text) for text in words.values() for frame in (SCRIPT, VBSCRIPT)}
    for folder, frames in RULE_SET_FRAMES.items():
        for source in (SOURCES / folder).glob("*.cpp"):
            for names in re.findall(r"\{(w::\w+(?:,\s*w::\w+)+)\}", source.read_text()):
                chain = " ".join(words.get(name, "") for name in re.findall(r"w::(\w+)", names)) + " "
                cases.update(Case(frame, chain, size=size) for frame in frames for size in (128 * KIB - 1, frame.window))
    return sorted(cases, key=str)
