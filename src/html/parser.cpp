// Reads a page in one pass and builds its document. Where a tag, a comment or an element's text ends is
// decided as a browser decides it, so that what a browser leaves inert makes no element. No input is refused:
// the readers only decide what each byte becomes, and rules depend on that down to the byte, since they
// compare offsets and lengths.
#include "html/attribute_reader.h"
#include "html/blocks.h"
#include "html/script_reader.h"
#include "html/text_reader.h"

namespace zq {
namespace {

constexpr u32 POOL_GROWTH = 0x10000;
static_assert(std::max({sizeof(HtmlLookups), sizeof(HtmlNode), sizeof(HtmlAttribute)}) <=
              HTML_POOL_BLOCK_SIZE);

struct ScriptLanguageRow {
    std::string_view name;
    ScriptLanguage language;
};

// The first row that the attribute starts with holds, so "vbscript.encode" is VBScript.
constexpr ScriptLanguageRow SCRIPT_LANGUAGE_TABLE[] = {
    {"javascript", SCRIPT_LANG_JAVASCRIPT},
    {"vbscript", SCRIPT_LANG_VBSCRIPT},
    {"vbs", SCRIPT_LANG_VBS},
    {"jscript.encode", SCRIPT_LANG_JSCRIPT_ENCODE},
};

void html_add_element(HtmlDocument& document, HtmlNode& node) {
    HtmlChain& all = document.elements;
    node.prev = all.last;
    (all.last ? all.last->next : all.first) = &node;
    all.last = &node;
    ++all.count;

    HtmlChain& same_tag = document.lookups->by_tag[node.tag];
    node.prev_same_tag = same_tag.last;
    (same_tag.last ? same_tag.last->next_same_tag : same_tag.first) = &node;
    same_tag.last = &node;
    ++same_tag.count;
}

// The names that svg and math content is told apart by. Inside svg, foreignobject, desc and title hold HTML
// again, and so do mi to mtext inside math.
enum ForeignName : u8 { SVG, MATH, FOREIGN_OBJECT, DESC, TITLE, MI, MO, MN, MS, MTEXT, NO_FOREIGN_NAME };
constexpr std::string_view FOREIGN_NAMES[] = {"svg", "math", "foreignobject", "desc", "title", "mi", "mo",
                                              "mn",  "ms",   "mtext"};
static_assert(std::size(FOREIGN_NAMES) == NO_FOREIGN_NAME);

// The HTML elements whose start tag ends svg and math content that is open.
constexpr std::string_view BREAKOUT_NAMES[] = {
    "b",     "big",   "blockquote", "body",   "br",   "center", "code",  "dd", "div",  "dl",   "dt",
    "em",    "embed", "h1",         "h2",     "h3",   "h4",     "h5",    "h6", "head", "hr",   "i",
    "img",   "li",    "listing",    "menu",   "meta", "nobr",   "ol",    "p",  "pre",  "ruby", "s",
    "small", "span",  "strong",     "strike", "sub",  "sup",    "table", "tt", "u",    "ul",   "var"};

bool is_one_of(TextSpan name, std::span<const std::string_view> names) {
    return std::ranges::any_of(names, [name](std::string_view one) { return name == TextSpan(one); });
}

// Where svg and math elements are open. Their content is foreign: a CDATA section in it is text, no element
// of it holds raw text, and a script in svg is markup. A few of their elements hold HTML again.
class ForeignContent {
public:
    enum class Space : u8 { HTML, SVG, MATHML };

    bool is_foreign() const { return space() != Space::HTML; }

    // For a start tag that a page closes, with its attributes read, before its content is. Answers the space
    // that the element belongs to.
    Space start(TextSpan name, const HtmlNode& node) {
        if (is_foreign() && breaks_out(name, node)) leave_foreign();
        const ForeignName found = find(name);
        const Space outside = space();
        Space element = outside;
        if (found == SVG || found == MATH) {
            if (outside == Space::HTML) element = found == SVG ? Space::SVG : Space::MATHML;
            if (node.kind != HTML_NODE_EMPTY_TAG) push(found, element);
        } else if (node.kind != HTML_NODE_EMPTY_TAG && found != NO_FOREIGN_NAME &&
                   ((outside == Space::SVG && found < MI) || (outside == Space::MATHML && found >= MI))) {
            push(found, Space::HTML);
        }
        return element;
    }

    // An end tag closes the innermost element of its name with all that is open inside it.
    void end(TextSpan name) {
        if (is_foreign() && (name == "p" || name == "br")) {
            leave_foreign();
            return;
        }
        const ForeignName found = find(name);
        for (i32 i = depth_ - 1; found != NO_FOREIGN_NAME && i >= 0; --i) {
            if (frames_[i].name != found) continue;
            depth_ = --frames_[i].count > 0 ? i + 1 : i;
            return;
        }
    }

private:
    // Elements of one name and space in a row, each inside the one before.
    struct Frame {
        ForeignName name;
        Space space;  // of what they hold
        i32 count;
    };

    static ForeignName find(TextSpan name) {
        for (u8 i = 0; i < NO_FOREIGN_NAME; ++i) {
            if (name == TextSpan(FOREIGN_NAMES[i])) return static_cast<ForeignName>(i);
        }
        return NO_FOREIGN_NAME;
    }

    static bool breaks_out(TextSpan name, const HtmlNode& node) {
        if (name == "font")
            return html_find_attribute(&node, ATTR_COLOR) || html_find_attribute(&node, ATTR_FACE) ||
                   html_find_attribute(&node, ATTR_SIZE);
        return is_one_of(name, BREAKOUT_NAMES);
    }

    Space space() const { return depth_ > 0 ? frames_[depth_ - 1].space : Space::HTML; }

    void push(ForeignName name, Space space) {
        if (depth_ > 0 && frames_[depth_ - 1].name == name && frames_[depth_ - 1].space == space) {
            ++frames_[depth_ - 1].count;
        } else if (depth_ < std::ssize(frames_)) {
            // Deeper than this, a hostile page's elements are not told apart.
            frames_[depth_++] = {name, space, 1};
        }
    }

    void leave_foreign() {
        while (is_foreign()) --depth_;
    }

    std::array<Frame, 32> frames_{};
    i32 depth_ = 0;
};

// What a tag that the page leaves open would have added to the document. A browser makes no tag of it.
struct DocumentMark {
    i32 script_count;
    i32 escape_count;
    const HtmlAttribute* url_attributes;
    i32 url_attribute_count;

    static DocumentMark of(const HtmlDocument& document) {
        return {document.scripts.count, document.escape_positions.count, document.url_attributes,
                document.url_attribute_count};
    }

    void restore(HtmlDocument& document) const {
        document.scripts.count = script_count;
        document.escape_positions.count = escape_count;
        document.url_attributes = url_attributes;
        document.url_attribute_count = url_attribute_count;
    }
};

// How a browser reads what an HTML element holds, when it is not markup.
struct ContentRow {
    TagId tag;
    HtmlMode mode;
    bool ends;  // at the element's end tag, where a plaintext element's content runs to the end of the page
};

constexpr ContentRow CONTENT_TABLE[] = {
    {TAG_STYLE, HtmlMode::RAW_TEXT, true},      {TAG_XMP, HtmlMode::RAW_TEXT, true},
    {TAG_IFRAME, HtmlMode::RAW_TEXT, true},     {TAG_NOEMBED, HtmlMode::RAW_TEXT, true},
    {TAG_NOFRAMES, HtmlMode::RAW_TEXT, true},   {TAG_NOSCRIPT, HtmlMode::RAW_TEXT, true},
    {TAG_PLAINTEXT, HtmlMode::RAW_TEXT, false}, {TAG_TITLE, HtmlMode::RCDATA, true},
    {TAG_TEXTAREA, HtmlMode::RCDATA, true},
};

const ContentRow* find_content_row(TagId tag) {
    const auto row = std::ranges::find(CONTENT_TABLE, tag, &ContentRow::tag);
    return row == std::end(CONTENT_TABLE) ? nullptr : row;
}

class PageParser {
public:
    PageParser(HtmlDocument& document, TextSpan input)
        : document_(document), reader_{input, document.text.ptr} {}

    Status parse();

private:
    Status read_markup(Markup markup);
    Status read_start_tag();
    Status read_end_tag();
    Status read_script(const HtmlTagRow& row);
    Status enter_content(HtmlNode& element, const HtmlTagRow& row);
    Status end_svg_script();
    void drop_from_svg_script(i32 start);
    TextSpan read_tag_name();
    ScriptLanguage find_language(const HtmlNode& script) const;
    HtmlNode* create_node(HtmlNodeKind kind, TagId tag, HtmlRange token);
    void open_element(HtmlNode* element);
    Status add_child(HtmlRange text);

    HtmlDocument& document_;
    HtmlReader reader_;
    HtmlMode next_mode_ = HtmlMode::NORMAL;
    TextSpan next_end_name_;  // of the element whose content the next text is, in RCDATA or RAW_TEXT
    ForeignContent foreign_;
    // The last element when that is a start tag: text hangs under it.
    HtmlNode* open_ = nullptr;
    HtmlNode* last_child_ = nullptr;
    // A script inside svg, whose text is its character data up to the next tag, and where that starts.
    HtmlNode* svg_script_ = nullptr;
    i32 svg_script_start_ = 0;
};

Status PageParser::parse() {
    while (!reader_.at_end()) {
        const HtmlMode mode =
            svg_script_ ? HtmlMode::CHARACTER_DATA : std::exchange(next_mode_, HtmlMode::NORMAL);
        const HtmlText text = html_read_text(reader_, mode, std::exchange(next_end_name_, {}));
        if (text.exists && open_ && !svg_script_) ZQ_TRY(add_child(text.range));
        ZQ_TRY(read_markup(text.next));
    }
    ZQ_TRY(end_svg_script());
    document_.text.len = reader_.used;
    document_.text.ptr[reader_.used] = 0;
    return RES_OK;
}

Status PageParser::read_markup(Markup markup) {
    const i32 start = reader_.used;
    switch (markup) {
        case Markup::START_TAG: ZQ_TRY(end_svg_script()); return read_start_tag();
        case Markup::END_TAG: ZQ_TRY(end_svg_script()); return read_end_tag();
        case Markup::COMMENT: html_read_comment(reader_); break;
        case Markup::BRACKET:
            if (html_read_bracket(reader_, foreign_.is_foreign())) return RES_OK;
            break;
        case Markup::DOCTYPE: html_read_doctype(reader_); break;
        case Markup::INSTRUCTION: html_read_instruction(reader_); break;
        case Markup::END_OF_INPUT: break;
    }
    drop_from_svg_script(start);
    return RES_OK;
}

Status PageParser::read_start_tag() {
    const i32 start = reader_.used;
    const TextSpan name = read_tag_name();
    const HtmlTagRow& row = html_find_tag_row(*document_.tables, name);
    HtmlNode unknown{};
    unknown.kind = HTML_NODE_START_TAG;
    HtmlNode* node = row.id == TAG_UNKNOWN ? &unknown : create_node(HTML_NODE_START_TAG, row.id, {});
    if (!node) return RES_OUT_OF_MEMORY;

    const DocumentMark mark = DocumentMark::of(document_);
    bool is_closed = reader_.accept('>');
    if (!is_closed) ZQ_TRY(html_read_attributes(reader_, document_, *node, is_closed));
    if (!is_closed) {
        mark.restore(document_);
        return RES_OK;
    }
    node->token = reader_.range_since(start);

    const bool is_start_tag = node->kind == HTML_NODE_START_TAG;
    const bool has_content = is_start_tag && (row.flags & TAG_FLAG_VOID) == 0;
    if ((has_content || row.id == TAG_HR) && !reader_.accept('\n')) reader_.accept('\f');
    const ForeignContent::Space space = foreign_.start(name, *node);
    if (row.id == TAG_UNKNOWN) return RES_OK;

    html_add_element(document_, *node);
    if (space == ForeignContent::Space::HTML) return enter_content(*node, row);
    // A script in svg runs, and its text is what it holds up to the next tag, entities decoded.
    if (space == ForeignContent::Space::SVG && row.id == TAG_SCRIPT && is_start_tag) {
        open_element(node);
        svg_script_ = node;
        svg_script_start_ = reader_.used;
        return RES_OK;
    }
    open_element(is_start_tag ? node : nullptr);
    return RES_OK;
}

// What an HTML element holds. A browser reads a style, a title, a script and their like up to their end tag
// even when their start tag ends in "/>".
Status PageParser::enter_content(HtmlNode& element, const HtmlTagRow& row) {
    const bool is_start_tag = element.kind == HTML_NODE_START_TAG;
    if (row.id == TAG_SCRIPT || (row.id == TAG_XFA_SCRIPT && is_start_tag)) {
        open_element(&element);
        return read_script(row);
    }
    if (const ContentRow* content = find_content_row(row.id)) {
        open_element(&element);
        next_mode_ = content->mode;
        if (content->ends) next_end_name_ = row.name;
        return RES_OK;
    }
    open_element(is_start_tag ? &element : nullptr);
    return RES_OK;
}

// Its attributes are read as a start tag's, and dropped.
Status PageParser::read_end_tag() {
    const i32 start = reader_.used;
    const TextSpan name = read_tag_name();
    const i32 name_end = reader_.used;
    bool is_closed = reader_.accept('>');
    if (!is_closed) {
        HtmlNode ignored{};
        ZQ_TRY(html_read_attributes(reader_, document_, ignored, is_closed));
        reader_.used = name_end;
    }
    if (!is_closed) return RES_OK;

    foreign_.end(name);
    const TagId tag = html_find_tag_row(*document_.tables, name).id;
    if (tag == TAG_UNKNOWN) return RES_OK;
    HtmlNode* node = create_node(HTML_NODE_END_TAG, tag, reader_.range_since(start));
    if (!node) return RES_OUT_OF_MEMORY;
    html_add_element(document_, *node);
    open_element(nullptr);
    return RES_OK;
}

Status PageParser::read_script(const HtmlTagRow& row) {
    HtmlRange content{};
    ZQ_TRY(html_read_script_content(reader_, row, *document_.host, &content));
    if (content.length == 0) return RES_OK;
    const ScriptItem item{open_, content.offset, content.length, find_language(*open_)};
    ZQ_TRY(document_.scripts.append(item, *document_.host));
    return add_child(content);
}

Status PageParser::end_svg_script() {
    HtmlNode* script = std::exchange(svg_script_, nullptr);
    if (!script) return RES_OK;
    const HtmlRange content = reader_.range_since(svg_script_start_);
    const TextSpan text = reader_.kept_since(svg_script_start_);
    if (std::ranges::all_of(text, is_space)) return RES_OK;
    const ScriptItem item{script, content.offset, content.length, find_language(*script)};
    ZQ_TRY(document_.scripts.append(item, *document_.host));
    return add_child(content);
}

// A comment is no character data, and leaves nothing in a script's text.
void PageParser::drop_from_svg_script(i32 start) {
    if (svg_script_) reader_.used = start;
}

TextSpan PageParser::read_tag_name() {
    const i32 start = reader_.used;
    reader_.copy_until(TAG_NAME_STOPS);
    return reader_.kept_since(start);
}

ScriptLanguage PageParser::find_language(const HtmlNode& script) const {
    const HtmlAttribute* attribute = html_find_attribute(&script, ATTR_LANGUAGE);
    if (!attribute) return SCRIPT_LANG_NONE;
    const TextSpan value = reader_.kept_since(attribute->value.offset).first(attribute->value.length);
    for (const ScriptLanguageRow& row : SCRIPT_LANGUAGE_TABLE) {
        if (value.starts_with(row.name)) return row.language;
    }
    return SCRIPT_LANG_NONE;
}

HtmlNode* PageParser::create_node(HtmlNodeKind kind, TagId tag, HtmlRange token) {
    auto* node = pool_new<HtmlNode>(document_.pool, *document_.host);
    if (!node) return nullptr;
    node->kind = kind;
    node->tag = tag;
    node->token = token;
    return node;
}

void PageParser::open_element(HtmlNode* element) {
    open_ = element;
    last_child_ = nullptr;
}

Status PageParser::add_child(HtmlRange text) {
    HtmlNode* child = create_node(HTML_NODE_TEXT, TAG_UNKNOWN, text);
    if (!child) return RES_OUT_OF_MEMORY;
    (last_child_ ? last_child_->next : open_->first_child) = child;
    last_child_ = child;
    return RES_OK;
}

Status allocate_storage(HtmlDocument& document, i32 input_length) {
    const HostContext& host = *document.host;
    document.pool = host_create_pool(HTML_POOL_BLOCK_SIZE, POOL_GROWTH, HOST_POOL_FLAGS, host);
    if (!document.pool) return RES_OUT_OF_MEMORY;
    document.lookups = pool_new<HtmlLookups>(document.pool, host);
    document.text.ptr = static_cast<u8*>(host_alloc(static_cast<size_t>(input_length) + 1, host));
    return document.lookups && document.text.ptr ? RES_OK : RES_OUT_OF_MEMORY;
}

}  // namespace

Status html_parse_document(HtmlDocument& document, TextSpan input) {
    html_clear_document(document);
    if (input.empty()) return RES_BAD_ARGUMENT;
    ScopeExit clear([&] { html_clear_document(document); });
    ZQ_TRY(allocate_storage(document, input.len));
    ZQ_TRY(PageParser(document, input).parse());
    clear.dismiss();
    return RES_OK;
}

}  // namespace zq
