/*
 * Walks a constant table of tests and answers true at the first one that both covers the text's
 * length and holds. The entry function wraps the scan context in a word view, which the tests
 * query for single words, counts and word sequences, next to byte counts from the histogram and
 * sizes kept in the context. The table is one large disjunction, so the order of its entries
 * affects how soon a hit is found and not the answer. Without a keyword index the answer is false
 * before a view is built.
 */
#include "js/prefilter.h"

#include "content/stats.h"
#include "words/word_view.h"

namespace zq {
namespace {

// Longer texts are never parsed.
constexpr i32 LENGTH_MAX = 0x40000;

// The scan text as the tests see it.
struct Text : WordView {
    // Dereferences the index at once, so the caller has to rule out null first.
    explicit Text(const ScanContext& scan)
        : WordView(*scan.keyword_index, KW_SLOT_ALL, scan.text), context(scan) {}

    // A reference, so a Text must not outlive the context it was built from.
    const ScanContext& context;
    // Has to stay declared below `context`: members are initialised in order of declaration, and
    // this one reads it.
    const i32 length = context.text_length;
    i32 digits() const { return stats_get_digit_count(context.histogram); }
};

// A test, and the lengths of the scan text to which it applies.
struct Trigger {
    // Both bounds are inclusive: 2049 to 8191 admits either number itself, but not 8192.
    i32 min_length;
    i32 max_length;
    // A plain function pointer, so the lambdas in the table cannot capture. Whatever a test needs
    // must come through `text`.
    bool (*holds)(const Text& text);
};

constexpr Trigger TRIGGERS[] = {
    // Words that are rare enough by themselves.
    {0, LENGTH_MAX,
     [](const Text& text) {
         constexpr WordId MARKERS[] = {w::unset_204, w::gdsg,
                                       w::d21vd12v,  w::unset_422,
                                       w::unset_941, w::unset_947,
                                       w::unset_41,  w::quote_version_paren_close_plus_quote,
                                       w::unset_472, w::function_h_u_n_t_e_r_close,
                                       w::unset_346};
         // A single one of these words is enough, whatever else the text holds.
         return std::ranges::any_of(MARKERS, [&](WordId word) { return text.has(word); });
     }},
    {0, 699, [](const Text& text) { return text.has(w::unset_244); }},
    {0, 4095, [](const Text& text) { return text.has(w::brace_j_i_semi); }},
    {2049, 8191, [](const Text& text) { return text.has(w::unset_626); }},
    {2049, LENGTH_MAX, [](const Text& text) { return text.has(w::z_s_close); }},
    {32769, 65535, [](const Text& text) { return text.has(w::unset_439); }},
    {2049, 131071, [](const Text& text) { return text.count(w::asd) < 5 && text.whole(w::asd).found(); }},
    {20481, 51199, [](const Text& text) { return text.count(w::unset_1376) == 5; }},
    {2049, 40959,
     [](const Text& text) {
         return text.has_seq(200, {w::unset_1008, w::unset_419});
     }},
    {0, 8191,
     [](const Text& text) {
         return text.has_seq(50, {w::data, w::unset_1379}, text.first(w::unset_125));
     }},

    // Exceptions thrown on purpose, to lose an emulator.
    {0, LENGTH_MAX,
     [](const Text& text) {
         // The try comes after the catch, so it belongs to a second statement or to one nested in
         // the handler.
         return text.has_seq(100, {w::catch_, w::window, w::try_});
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(100, {w::try_, w::catch_, w::try_, w::eval});
     }},
    {2049, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(80, {w::try_, w::function, w::window, w::body, w::function});
     }},
    {32769, 65535,
     [](const Text& text) {
         // A third split rules the text out here, however close catch and push stand.
         return text.count(w::split) < 3 && text.has_seq(50, {w::catch_, w::push});
     }},
    {8193, LENGTH_MAX,
     [](const Text& text) {
         // The scan text must make up less than half of the context's size: at a size of 80000, a
         // length of 39999 passes and 40000 does not.
         return text.context.size > 65536 && text.length < text.context.size / 2 &&
                text.has_seq(50, {w::try_, w::catch_, w::math});
     }},
    {3073, LENGTH_MAX,
     [](const Text& text) {
         // The inner parentheses make the size condition cover both sequences. Without them &&
         // would bind first, and the second sequence would count at small sizes too.
         return text.context.size >= 4096 &&
                (text.has_seq(30, {w::split, w::eval}, text.first(w::queryselector)) ||
                 text.has_seq(70, {w::queryselector, w::window, w::null}));
     }},

    // Texts that are mostly numbers.
    {20481, 65535, [](const Text& text) { return text.digits() > 10240; }},
    {65537, LENGTH_MAX - 1,
     [](const Text& text) {
         // The range from '!' to '@' takes in the digits and much of the punctuation, but no
         // letters. So 33000 digits beside 20000 letters pass by themselves, while beside 40000
         // letters more than 7000 further characters of the range are needed.
         const i32 letters = stats_get_letter_count(text.context.histogram);
         return letters > 100 && text.digits() > 32768 &&
                stats_sum_range(text.context.histogram, '!', '@') > letters;
     }},

    // Character codes turned into text.
    {0, LENGTH_MAX,
     [](const Text& text) {
         // The order is that of a loop over a list of codes, as in
         // for(i=0;i<a.length;i++)s+=String.fromCharCode(a[i]).
         return text.has_seq(60, {w::for_, w::length, w::fromcharcode});
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(50, {w::eval, w::apply});
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(10, {w::apply, w::string});
     }},
    {4097, LENGTH_MAX,
     [](const Text& text) {
         return text.context.histogram[':'] > 1300 && text.has_seq(30, {w::string, w::fromcharcode, w::eval});
     }},
    {1025, 2047,
     [](const Text& text) {
         // The inner query anchors the outer one: the sequence counts only from the place where
         // the var and the same word were found close together.
         return text.has_seq(30, {w::unset_98, w::string, w::fromcharcode},
                             text.seq(10, {w::var_blank, w::unset_98}));
     }},
    {10241, 20479,
     [](const Text& text) {
         return text.has_seq(80, {w::eval, w::fromcharcode, w::write});
     }},
    {20481, 32767,
     [](const Text& text) {
         return text.has_seq(50, {w::document, w::write, w::fromcharcode});
     }},
    {14001, 16383,
     [](const Text& text) {
         // Looks at both ends of the text. At the smallest length admitted, 14001, the tail begins
         // at 13901, so the subtraction cannot go below zero and the tail cannot overlap the first
         // 5000.
         return text.has(w::eval, text.length - 100, text.length) && text.count(w::var_blank, 0, 5000) > 70 &&
                text.has_seq(500, {w::for_, w::string, w::dot_fromcharcode});
     }},

    // Hand-written decoders.
    {501, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(80, {w::substr, w::return_, w::document, w::write},
                             text.seq(15, {w::return_, w::parseint}));
     }},
    {0, 4095,
     [](const Text& text) {
         // Three queries form a chain, each starting where the one before it answered. The windows
         // of 15, 20 and 80 limit each link by itself, so the links may lie far apart.
         const Pos parser = text.seq(15, {w::return_, w::parseint});
         return text.has_seq(80, {w::substr, w::eval}, text.seq(20, {w::string, w::fromcharcode}, parser));
     }},
    {101, LENGTH_MAX,
     [](const Text& text) {
         // Length and while are listed twice, so one loop does not suffice; a second pair has to
         // follow the first.
         return text.has_seq(50, {w::length, w::while_, w::length, w::while_, w::charat});
     }},
    {4097, 20479,
     [](const Text& text) {
         // The alphabet has to begin before 4096, and only the indexof calls from there on are
         // counted.
         const Pos alphabet = text.first(w::abcdefghijklmnopqrstuvwxyz012345);
         return alphabet < 4096 && text.count(w::indexof, alphabet) >= 4;
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         // The size must lie in 21701..22699, since both comparisons are strict. The five words
         // may stand anywhere and in any order.
         return text.context.size > 21700 && text.context.size < 22700 && text.has(w::math_ceil) &&
                text.has(w::eval) && text.has(w::dot_length) && text.has(w::dot_charcodeat) &&
                text.has(w::math_min);
     }},
    {501, LENGTH_MAX,
     [](const Text& text) {
         // The two sequences are sought independently, so they may rest on different occurrences
         // of document_write.
         return text.has_seq(60, {w::function, w::document_write, w::string_fromcharcode, w::parseint}) &&
                text.has_seq(30, {w::document_write, w::tag_slash_script_gt});
     }},

    // Escaped text that is run or written.
    {0, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(60, {w::var_blank, w::unescape, w::replace, w::eval_paren});
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(60, {w::replace, w::eval_unescape_paren, w::slash_g_close});
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(30, {w::eval, w::unescape, w::function});
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(40, {w::document, w::write, w::xor_, w::unescape, w::unset_433});
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         // Only the last 200 positions are searched. The comparison with 1500 has to come first:
         // it keeps the start at 1301 or more.
         const i32 end = text.context.text.len;
         return end > 1500 &&
                text.has_seq(
                    200, {w::unescape, w::write, w::unescape, w::write, w::unescape, w::eval_paren, w::write},
                    end - 200);
     }},

    // Elements put into the page, and the guards that let it happen only once.
    {4097, 65536,
     [](const Text& text) {
         // The number required grows with the length, and the division rounds down: a length of
         // 4097 needs one setattribute, 12000 needs three and 65536 needs fourteen.
         return text.has_seq(60, {w::document, w::createelement, w::setattribute}) &&
                text.count(w::setattribute) > text.length / 5000;
     }},
    {65537, 131071,
     [](const Text& text) {
         // Here the number is fixed: at least 21, whatever the length.
         return text.count(w::setattribute) > 20 &&
                text.has_seq(60, {w::document, w::createelement, w::setattribute});
     }},
    {20481, 40959,
     [](const Text& text) {
         return text.has_seq(80, {w::document, w::createelement, w::iframe, w::width});
     }},
    {1025, 32767,
     [](const Text& text) {
         return text.has_seq(50, {w::document, w::attach, w::mousemove});
     }},
    {0, 499,
     [](const Text& text) {
         // The count is a condition of its own, because a single occurrence could serve both
         // sequences when the second one comes first in the text.
         return text.count(w::zzzfff) >= 2 &&
                text.has_seq(60, {w::function, w::zzzfff, w::createelement, w::script}) &&
                text.has_seq(50, {w::getelementbyid, w::appendchild, w::zzzfff});
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(30, {w::var_blank, w::name, w::cookie, w::unset_899});
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(30, {w::typeof_, w::xyzflag, w::undefined});
     }},

    // Exploits for browsers and their plug-ins.
    {10241, 40959, [](const Text& text) { return text.has(w::geticon) && text.count(w::array) > 10; }},
    {2049, 10239,
     [](const Text& text) {
         return text.has_seq(1000, {w::deployjava, w::versioncheck, w::test, w::unset_669, w::unset_122});
     }},
    {1025, 20479,
     [](const Text& text) { return text.has(w::getelementsbytagname) && text.has(w::unset_1608); }},
    {0, 1023,
     [](const Text& text) {
         return text.has_seq(100, {w::appendchild, w::applyelement, w::innerhtml});
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         // The two clicks must be separate occurrences, one before the cloning and one after
         // collectgarbage.
         return text.has_seq(500, {w::document_createelement, w::click, w::clonenode, w::clearattributes,
                                   w::collectgarbage, w::click});
     }},
    {0, 20479,
     [](const Text& text) {
         return text.has_seq(200, {w::appendchild, w::document_createelement, w::dot_outertext, w::body});
     }},
    {501, 4095, [](const Text& text) { return text.count(w::dword2data) >= 3; }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         // Setcapture is not tied to the sequence and may stand before or after it.
         return text.has_seq(50, {w::onlosecapture, w::function, w::document_write}) &&
                text.has(w::setcapture);
     }},
    {0, LENGTH_MAX,
     [](const Text& text) {
         return text.has_seq(70, {w::vtable, w::var_blank, w::heap_obj, w::heaplib});
     }},
};

}  // namespace

// False means either that no test held or that there was no index; the caller cannot tell which.
bool jsdet_has_prefilter_hit(const ScanContext& context) {
    if (!context.keyword_index) return false;
    const Text text(context);
    return std::ranges::any_of(TRIGGERS, [&](const Trigger& trigger) {
        // The bounds are compared before the call, so a test whose range excludes the text costs
        // no word query.
        return text.length >= trigger.min_length && text.length <= trigger.max_length && trigger.holds(text);
    });
}

}  // namespace zq
