// Coin miners, and scripts known by the encoder that made them.
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// Takes the text of one script and not the whole view, so a rule can ask which script begins with
// the call, and not merely whether the page has one somewhere.
bool opens_with_eval(TextSpan script) {
    return starts_with(script.first(10), w::eval);
}

// Whether the page's long parameter is a PowerShell download, once what splits its words is dropped.
bool has_download_parameter(const RuleView& v) {
    // Picks the first parameter whose value takes up more than half of the content: over 750 bytes
    // in a page of 1500. Two values cannot both do so.
    const TextSpan value =
        v.page.all(TAG_PARAM)
            .find([&v](Node param) { return param.attr(ATTR_VALUE).len > v.content.len / 2; })
            .attr(ATTR_VALUE);
    // No parameter was long enough, so there is nothing to copy and no memory is asked for.
    if (value.empty()) return false;
    // Filtering can only shorten the value, so a buffer of the same length is large enough.
    const HostArray<u8> kept(value.len, v.host());
    // A failed allocation is passed to the view and not returned as a plain false, so it can be
    // told from a page that does not match.
    if (!kept) return v.lacks_memory();
    // Keeps the name characters in their order and drops the rest, which joins words that were
    // split by other signs. The result lives in `kept` and must not be used after this function
    // returns.
    const u8* end = std::copy_if(value.begin(), value.end(), kept.data(), is_name);
    const TextSpan command(kept.data(), static_cast<i32>(end - kept.data()));
    const auto terms = {t::powershell, t::windowstyle, t::object,   t::webclient,    t::downloadfile,
                        t::cmd,        t::dot_php,     t::dash_nop, t::start_process};
    // More than a quarter of the value must survive: over 250 bytes of 1000. Seven of the nine
    // terms are enough, so a command that leaves out two of them still matches.
    return command.len > value.len / 4 &&
           std::ranges::count_if(terms, [command](TermId term) { return contains(command, term); }) >= 7;
}

// Whether the letters inside the text's double quotes begin with the word.
bool quoted_letters_spell(TextSpan text, WordId word) {
    // Left uninitialized, because only the first `length` letters are read. The array holds 7
    // letters, so a longer word could never match; the one caller asks for a word of 5.
    std::array<u8, 7> letters;
    size_t length = 0;
    // The text is taken to start outside quotes. The caller's window begins at the bracket before
    // the opening quote, which keeps this true.
    bool quoted = false;
    for (const u8 byte : text) {
        // Flips at each double quote, and the quote itself is not a letter, so it is never stored.
        // For ["s"+"pl"+"it"] the plus signs fall outside the quotes and the letters gathered are
        // s, p, l, i, t.
        if (byte == '"') quoted = !quoted;
        if (quoted && is_letter(byte) && length < letters.size()) letters[length++] = byte;
    }
    return starts_with({letters.data(), static_cast<i32>(length)}, word);
}

// Either word is enough here. The three library rules that use this add long word lists, so this
// is a first filter and not a verdict.
bool names_mining(const RuleView& v) {
    return v.has_any({w::cryptonight, w::hashespersecond});
}

// Whether the word at this position is a method called without arguments: .start()
bool is_start_call(const RuleView& v, Pos word) {
    // Expects the position of the word itself and steps back one byte to the dot. With the word at
    // 40, the pattern covers the 8 bytes from 39 to 46. A call with an argument fails where the
    // closing bracket is expected.
    return v.matches(word - 1, ".AAAAA()");
}

// Whether the word is a literal of its own where it first stands whole.
bool is_quoted_word(const RuleView& v, WordId word) {
    const Pos start = v.whole(word);
    // Looks at the bytes on both sides: for a word of 4 letters at 100 these are 99 and 104. The
    // quotes are not compared with each other. If the word first stands bare and is quoted later,
    // the answer is still false.
    return is_quote(v.at(start - 1)) && is_quote(v.at(start + kw_get_word_length(word)));
}

// One function that fills most of the script with declarations and loops, up to a join.
bool is_one_shuffling_function(const RuleView& v, Pos start, Pos join) {
    // Counted first because it limits the loops as well: 4 length words allow 4 to 8 loops, which
    // fits code that walks over its arrays.
    const i32 lengths = v.count(w::length, start, join);
    // The stretch from start to join must take up more than 85 percent of the script, over 5100
    // bytes of 6000. Both callers find `start` first and search for `join` from there, so the
    // difference is not negative.
    return share_of_length(v, join - start) > 85 && between(v.count(w::var_blank, start, join), 20, 50) &&
           between(lengths, 3, 10) && between(v.count(w::for_, start, join), lengths, 2 * lengths) &&
           share_of_length(v, v.digits) < 10;
}

// clang-format off
constexpr Rule RULES[] = {
    // Characters computed from sums of names made of l, o, 0 and 1.
    {20560, kind::script_downloader, [](const RuleView& v) {
        // Both digits and punctuation must outnumber letters, and fewer than 10 spaces are
        // allowed, which ordinary source of this size would exceed.
        if (!between(v.content.len, 1000, 2000) || v.digits <= v.letters || v.punctuation <= v.letters ||
            v.bytes(' ') >= 10) {
            return false;
        }
        // The number of opening brackets stands for the number of calls and groups; it must equal
        // the closing ones and also limits the commonest byte below.
        const i32 calls = v.bytes('(');
        // A string given to bytes() is a set, so "lo" counts both letters together. With 120
        // brackets and 300 such letters, the commonest byte may occur at most 240 times, so no
        // single character may dominate.
        return calls == v.bytes(')') && between(calls, 100, 200) && between(v.bytes('+'), 100, 200) &&
               between(v.bytes("01"), 150, 300) && between(v.bytes("lo"), 200, 450) &&
               v.counts({{w::eval, 3, 4}, {w::string, 1, 2}, {w::return_, 1, 1}}) &&
               v.first(w::return_) < 200 &&
               stats_get_top_count(v.histogram) <= std::min(2 * calls, v.bytes("lo"));
    }},
    // One known injected script: a list of character codes that is evaluated.
    {20561, kind::html_malicious_page, [](const RuleView& v) {
        // The upper limit for digits is a twentieth of the content, so the range is empty below
        // 8000 bytes of content and such pages never match.
        if (v.length <= 500 || v.page.element_count() == 0 || !between(v.digits, 400, v.content.len / 20) ||
            v.digits >= v.letters) {
            return false;
        }
        const Pos run = v.first(w::eval);
        // The three positions are found from left to right: the evaluating call, then the decoder
        // after it, then the bracket that opens the list of codes.
        const Pos decoder = v.first(w::fromcharcode, run);
        if (!(decoder - run < 30) || !v.has(w::string, run, decoder)) return false;
        // An offset from the start of the call and not a position in the text; it is the length of
        // the statement up to its first semicolon.
        const Pos length = find(v.window(run, 1024), ";");
        const Pos codes = v.find_bytes(decoder, 30, "(");
        // The checksum covers 300 bytes from the opening bracket, and the test before it makes
        // sure that many exist. One changed byte in that stretch ends the match, so the number
        // depends on how the view prepares its text. `length` is read with a star only after its
        // range test has passed; at 650, scripts of 640 to 660 bytes are tried.
        return between(length, 600, 800) && codes + 300 < v.length &&
               v.checksum(v.window(codes, 300)) == 0xf99c1c82 &&
               v.page.scripts(*length - 10, *length + 10).any([](const Script& script) {
                   return opens_with_eval(script.text);
               });
    }},
    // A loader that poses as a library's and unescapes its address after a delay.
    {20562, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 2000, 4000)) return false;
        // These two positions frame the script: the first window word near the very start and the
        // timer in its second half. At 3000 bytes they must be more than 1500 apart.
        const Pos start = v.first(w::window);
        const Pos timer = v.first(w::settimeout, start);
        if (!(start < 10 && timer - start > v.length / 2)) return false;
        // Starts 10 bytes on, so the window word that opens the script is not taken again. The
        // result is the position of the div word, which splits the code into the part before it
        // and the part up to the timer.
        const Pos block =
            v.seq(120, {w::window, w::length, w::window, w::length, w::document, w::createelement, w::div},
                  start + 10);
        // The library's name and the address word must come once before the split, and the
        // decoding calls once each after it. The last sequence then shows that the delayed
        // function is closed and used.
        return between(block - start, 800, 1024) && each_once(v, {w::http, w::jquery}, start, block) &&
               each_once(v, {w::unescape, w::string_fromcharcode, w::substr, w::indexof}, block, timer) &&
               v.has_seq(50, {w::unescape, w::substr, w::indexof}, block) &&
               v.has_seq(100, {w::paren_close_semi_blank_unbrace, w::window, w::true_}, timer);
    }},
    // A packed last script that writes a remote frame after a delay.
    {20563, kind::script_downloader, [](const RuleView& v) {
        // The packer joins its word list with '|', so a script with 20 or fewer of them is dropped
        // before any search.
        if (v.length <= 500 || v.bytes('|') <= 20) return false;
        const Pos packer = v.seq(20, {w::eval, w::function_p_a_c_k_e_comma});
        // Marks the end of the word list. The packed code and the list must lie between the
        // packer's header and this point.
        const Pos split = v.first(w::split, packer);
        const Pos names = v.first(w::document, packer);
        // The list's first known word must stand 100 to 150 bytes before the split, so it belongs
        // to the list and not to the packed code. Later lines slice between these positions and
        // rely on this test.
        if (!between(split - packer, 500, 600) || !between(split - names, 100, 150)) return false;
        const TextSpan script = v.page.last_script().text;
        // Counts the separators in the list alone: 20 to 30 of them mean about as many words. The
        // last script on the page must itself open with the evaluating call, so a packed script
        // elsewhere does not count.
        return each_once(v, {w::write, w::settimeout, w::http, w::height}, names, split) &&
               between(count_byte(v.slice(names, split), '|'), 20, 30) && between(script.len, 500, 700) &&
               opens_with_eval(script);
    }},
    // A redirect by user agent whose string table is dressed up as a library's settings.
    {20564, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 1024, 32768) || v.count(w::underscore_0x) <= 40) return false;
        // The sequence ends at the word test, so `table` marks that word, and the next table name
        // after it is taken as the start of the code.
        const Pos table = v.seq(30, {w::underscore_0x, w::test});
        const Pos code = v.first(w::underscore_0x, table);
        const Pos end = v.first(w::height, code);
        // The test that `table` exceeds 120 comes before the search that starts 120 bytes earlier,
        // and the window in the last line relies on it too. The settings have 6 to 10 false values
        // and no true one.
        return between(code - table, 200, 350) && table > 120 && v.has(w::jquery, table - 120, table) &&
               each_once(v, {w::useragent, w::location, w::gettime, w::split, w::length, w::substring}, table,
                         code) &&
               end - table > 1024 && between(v.count(w::underscore_0x, table, end), 40, 80) &&
               between(v.count(w::false_, table, end), 6, 10) && !v.has(w::true_, table, end) &&
               v.seq(20, {w::opacity, w::false_}, table) < end &&
               contains(v.window(table - 120, 60), t::unset_78);
    }},
    // A help page whose hidden shortcut object runs a PowerShell download.
    {20567, kind::script_downloader, [](const RuleView& v) {
        // The script part may have at most 64 bytes, so what matters is in the markup and the
        // object's parameters.
        if (!between(v.content.len, 700, 2048) || !between(v.length, 4, 64) || v.page.element_count() >= 50) {
            return false;
        }
        const Node object = v.page.first(TAG_OBJECT);
        const TextSpan control = object.attr(ATTR_CODEBASE);
        // The object must begin within the first hundredth of the content, which is 15 bytes on a
        // page of 1500, and be 1 wide, so that nothing shows. The parameter check comes last
        // because it allocates a buffer.
        return between(v.page.script_count(), 1, 2) && v.page.counts({{TAG_OBJECT, 1, 4}, {TAG_PARAM, 2, 6}}) &&
               object.offset() < v.content.len / 100 && object.width() == 1 && between(control.len, 16, 64) &&
               contains(control, t::hhctrl_ocx) && has_download_parameter(v);
    }},
    // Code hidden among words, taken apart by a split whose name is cut into pieces.
    {20568, kind::script_downloader, [](const RuleView& v) {
        // Spaces must make up between a sixth and a third of the text: 10000 to 20000 in a script
        // of 60000 bytes, as in a run of separate words.
        if (!between(v.length, 16384, 262144) || !between(v.bytes(' '), v.length / 6, v.length / 3) ||
            stats_get_percent(v.length, v.size) >= 80) {
            return false;
        }
        // The position of the last word of the cleaning step. It must lie beyond the first third,
        // after the words that hide the code.
        const Pos cleaner = v.seq(200, {w::regexp, w::this_});
        if (!(cleaner > v.length / 3) || v.count(w::length) < v.count(w::regexp)) return false;
        // Looks in the 1024 bytes before the cleaning step for a member named by a string. The
        // script has at least 16384 bytes and the step lies past a third of it, beyond 5461, so
        // the subtraction cannot go below zero.
        const Pos member = v.find_bytes(cleaner - 1024, 1024, "[\"");
        // The window begins at the bracket, so the quote test starts outside a string as it must.
        // Requiring 64 more bytes makes the window a full one.
        return v.letters > v.length / 2 && share_of_length(v, v.digits) < 15 &&
               stats_get_top_byte(v.histogram) == ' ' && member + 64 < v.length &&
               quoted_letters_spell(v.window(member, 64), w::split);
    }},
    // A mining library whose names are in a string table.
    {60278, kind::script_coin_miner, [](const RuleView& v) {
        // has_all accepts its words anywhere, while has_seq wants them in order and near one
        // another. The sequences therefore show how the words are used, where the list shows only
        // that they are there.
        return v.length > 32768 && names_mining(v) &&
               v.has_all({w::random, w::throttle, w::replace, w::navigator, w::anonymous, w::setinterval,
                          w::createobjecturl}) &&
               v.has_seq(512, {w::xmlhttp, w::responsetext, w::open, w::send}) &&
               v.has_seq(32, {w::fromcharcode, w::continue_}) &&
               v.has_seq(16, {w::total, w::hashes, w::get}) && v.has_seq(32, {w::parseint, w::substr}) &&
               v.has_seq(32, {w::prototype, w::function}) && v.has_seq(16, {w::push, w::function}) &&
               v.has_seq(16, {w::undefined, w::function});
    }},
    // A packed mining library.
    {60279, kind::script_coin_miner, [](const RuleView& v) {
        // In packed code the names stand in one list, so their order says nothing and only their
        // presence is asked for. Instead, the 128 bytes from the throttle word must hold 10 to 18
        // separators, one for about every 7 to 13 bytes, which shows that the word lies in such a
        // list.
        return v.length > 32768 && names_mining(v) &&
               v.has_all({w::push, w::open, w::send, w::total, w::substr, w::xmlhttp, w::hashes, w::continue_,
                          w::parseint, w::coinhive, w::navigator, w::prototype, w::undefined, w::anonymous,
                          w::setinterval, w::responsetext, w::createobjecturl}) &&
               between(count_byte(v.window(v.first(w::throttle), 128), '|'), 10, 18);
    }},
    // A plain mining library.
    {60280, kind::script_coin_miner, [](const RuleView& v) {
        // The size limit is 10240 bytes here against 32768 in the two rules above. Longer word
        // lists and ordered sequences have to match in return, among them the strict mode marker
        // and a web socket.
        return v.length > 10240 && v.bytes('*') > 0 && v.bytes(':') > 0 && names_mining(v) &&
               v.has_all({w::pop, w::push, w::var_blank, w::websocket, w::random, w::function_blank,
                          w::navigator, w::anonymous, w::dot_tostring, w::charcodeat, w::settimeout,
                          w::use_strict, w::setinterval, w::createobjecturl, w::addeventlistener}) &&
               v.has_seq(512, {w::xmlhttp, w::responsetext, w::bind, w::open, w::send}) &&
               v.has_seq(16, {w::total, w::hashes, w::get}) && v.has_seq(32, {w::prototype, w::function}) &&
               v.has_seq(64, {w::dot_charcodeat, w::prototype});
    }},
    // A downloader of long names that sums its strings from the members of objects.
    {60281, kind::script_obfuscated, [](const RuleView& v) {
        // Two different bases are used: the first shares are of the whole histogram, the later
        // ones of the punctuation alone. Of 1000 punctuation bytes, over 100 must be plus signs
        // and over 100 square brackets, which fits strings summed from object members. Letters
        // above 80 and punctuation above 5 percent leave less than 15 for the rest.
        return is_plain_script_file(v, 8193, 131071, 1024) && percent_of_histogram(v, v.punctuation) > 5 &&
               percent_of_histogram(v, v.letters) > 80 && percent_of_punctuation(v, v.bytes(".")) > 5 &&
               percent_of_punctuation(v, v.bytes("'\"")) > 5 && percent_of_punctuation(v, v.bytes("+")) > 10 &&
               percent_of_punctuation(v, v.bytes("[]")) > 10 && v.has_all({w::var_blank, w::getobject, w::activexobject}) &&
               between(v.ifs(), 6, 14) && between(v.loops(), 6, 14) &&
               has_each_pattern(v, {PUNCT_UNBRACKET_OPEN, PUNCT_CLOSE_UNBRACKET, PUNCT_UNBRACKET_PLUS,
                                    PUNCT_CLOSE_COMMA, PUNCT_QUOTE_COMMA, PUNCT_COLON_QUOTE,
                                    PUNCT_QUOTE_DIGIT, PUNCT_DIGIT_COMMA, PUNCT_CLOSE_BRACKET});
    }},
    // A miner that is made and started at once.
    {60282, kind::script_coin_miner, [](const RuleView& v) {
        // A quick test for the words before the longer sequences are tried. The miner word needs a
        // boundary on its right side only, so a longer name that ends in it is accepted.
        if (v.length <= 64 || !(v.whole(w::coinhive) || v.whole(w::miner, 0, WB_RIGHT)) ||
            !(v.whole(w::anonymous) || v.whole(w::user))) {
            return false;
        }
        // The four sequences pair each of the two object names with each of the two ways to create
        // it. The result is the position of the start word, which is what is_start_call expects.
        return is_start_call(v,
                             v.seq_of(196, {{w::var_blank, w::new_blank, w::coinhive, w::anonymous, w::start},
                                            {w::var_blank, w::new_blank, w::coinhive, w::user, w::start},
                                            {w::var_blank, w::new_blank, w::miner, w::anonymous, w::start},
                                            {w::var_blank, w::new_blank, w::miner, w::user, w::start}}));
    }},
    // A mining library that calls its methods through quoted names.
    {60283, kind::script_coin_miner, [](const RuleView& v) {
        // The nine words may stand anywhere, but the five method names below must each be quoted
        // on both sides, as in a["push"]. That sets this form apart from the plain library, where
        // they follow a dot.
        return v.length > 32768 &&
               v.has_all({w::blob, w::cryptonight, w::xmlhttp, w::throttle, w::parseint, w::prototype,
                          w::settimeout, w::responsetext, w::clearinterval}) &&
               v.has_seq(8, {w::math, w::random}) &&
               std::ranges::all_of(WordList{w::charcodeat, w::push, w::pop, w::tostring, w::anonymous},
                                   [&v](WordId word) { return is_quoted_word(v, word); });
    }},
    // An anonymous miner that is started a little later.
    {60284, kind::script_coin_miner, [](const RuleView& v) {
        if (v.length <= 64) return false;
        // The position of the anonymous word, from which the start call is searched.
        const Pos miner = v.seq(32, {w::new_blank, w::coinhive, w::anonymous});
        // Tries each start word in the next 1023 bytes, since the first may be part of something
        // else, such as an event name. One that is called without arguments is enough.
        return std::ranges::any_of(v.occurrences(w::start, miner + 1, miner + 1023),
                                   [&v](i32 word) { return is_start_call(v, word); });
    }},
    // A page that is one literal of digits for the decoder in a neighbouring script file.
    {20574, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= v.content.len / 2 || v.bytes(' ') >= 10 || v.page.element_count() >= 30 ||
            !between(v.punctuation, 10, 30)) {
            return false;
        }
        // The source may have at most 20 bytes, which suits a file beside the page and leaves
        // little room for a full address.
        const auto loads_neighbour = [](Node script) {
            const TextSpan source = script.attr(ATTR_SRC);
            return between(source.len, 6, 20) && starts_with(source.last(3), w::dot_js);
        };
        // With 500 letters the digits must number 500 to 1000. The evaluating call must come
        // within the first 100 bytes, while the decoder itself is in the other file, so this page
        // has just a few semicolons, quotes and brackets.
        return between(v.digits, v.letters, 2 * v.letters) && between(v.bytes(';'), 1, 3) &&
               between(v.bytes('\''), 4, 8) && between(v.bytes('['), 1, 3) &&
               between(v.page.count(TAG_SCRIPT), 2, 6) && each_once(v, {w::eval, w::this_}) &&
               v.seq(20, {w::this_, w::eval}) < 100 && start_tags(v, TAG_SCRIPT).any(loads_neighbour);
    }},
    // One function that shuffles a literal back into code.
    {20579, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 4096, 8192) || v.page.element_count() >= 300 || !v.counts(w::function, 3, 6)) {
            return false;
        }
        // The first function and the first join after it frame the stretch that the helper
        // measures.
        const Pos start = v.first(w::function_blank);
        const Pos join = v.first(w::join, start);
        // Split and replace must each occur once inside the function. The related rule for a
        // script with a replaced indexOf allows two splits, so the two rules differ here.
        return each_once(v, {w::split, w::replace}, start, join) && is_one_shuffling_function(v, start, join);
    }},
    // A redirect for visitors from search engines, with its names in a string table.
    {20580, kind::script_downloader, [](const RuleView& v) {
        if (v.length >= 4096 || !v.counts({{w::underscore_0x, 20, 40}, {w::var_blank, 1, 10}})) return false;
        // The table is located by its own opening words, and all later counts run from there to
        // the first write call.
        const Pos table = v.seq(50, {w::var_blank, w::http, w::unset_804});
        const Pos write = v.first(w::dot_write, table);
        // Each use of the table costs one bracket, and each string in it costs two quotes, so the
        // two numbers are compared: 40 brackets allow 40 to 90 quotes.
        const i32 cells = v.bytes('[');
        // The search engine names must each occur once between the table and the write call.
        // Punctuation above 20 percent and letters below 60 reflect how much of the script is
        // table access.
        return between(write - table, 300, 500) &&
               between(v.count(w::encodeuricomponent, table, write), 1, 2) &&
               between(v.count(w::keyword, table, write), 1, 2) &&
               between(v.count(w::referrer, table, write), 1, 3) &&
               each_once(v, {w::yahoo, w::google, w::aol, w::indexof}, table, write) &&
               between(cells, 30, 50) && between(v.bytes('\''), cells, 2 * cells + 10) &&
               share_of_length(v, v.punctuation) > 20 && share_of_length(v, v.letters) < 60;
    }},
    // A script of about 5 KB written in nothing but '$', '_' and other punctuation.
    {20582, kind::script_downloader, [](const RuleView& v) {
        if (v.length <= 4096 || !between(v.bytes('$'), 1000, 5000) || v.bytes('_') <= 1000) return false;
        // The first expression that makes a string out of empty brackets is taken as the start of
        // the code, and the slice runs up to the first closing call after it.
        const Pos start = v.first(w::eq_tilde_bracket_unbracket);
        const TextSpan code = v.slice(start, v.first(w::close_paren_close_semi, start));
        // A letter or digit anywhere in the first 2048 bytes ends the match, which rules out
        // ordinary code that merely uses many of these signs.
        if (!(start < 100 && v.length > start + 4096) || !between(code.len, 4000, 6000) ||
            count_if(code.first(2048), is_alnum) > 0) {
            return false;
        }
        // Counted again for the slice alone, because the counts at the top also take in text
        // outside it.
        const ByteHistogram bytes = histogram_of(code);
        // In a slice of 5000 bytes more than 4500 must be punctuation, with 1000 to 2000 each of
        // the two main signs.
        return stats_get_percent(stats_get_punct_count(bytes), code.len) > 90 &&
               between(bytes['_'], 1000, 2000) && between(bytes['$'], 1000, 2000);
    }},
    // One function that shuffles a literal back into code, after a stand-in for indexOf.
    {20583, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 4096, 8192) || v.page.element_count() >= 50 ||
            !v.counts({{w::function, 3, 8}, {w::prototype, 1, 1}})) {
            return false;
        }
        // Framed in the same way as in the rule for one shuffling function, so both can share the
        // helper.
        const Pos start = v.first(w::function_blank);
        const Pos join = v.first(w::join, start);
        // The replacement for indexOf must end within the first 200 bytes: the method is named
        // twice, once to test for it and once to set it, and then the function follows. At 6000
        // bytes the script must have 600 to 1000 spaces.
        return v.has(w::replace, start, join) && between(v.count(w::split, start, join), 1, 2) &&
               is_one_shuffling_function(v, start, join) &&
               between(share_of_content(v, v.punctuation), 21, 29) &&
               between(v.bytes(' '), v.length / 10, v.length / 6) &&
               v.seq(100, {w::prototype, w::indexof, w::indexof, w::function}) < 200;
    }},
    // A password form written from escaped text under the title of an account or a file store.
    {20584, kind::html_malicious_page, [](const RuleView& v) {
        // v.length must be less than half of the content, and percent signs must exceed a
        // twentieth of it: more than 1500 in 30000 bytes.
        if (!between(v.length, 4096, 16384) || v.content.len / 2 <= v.length ||
            v.bytes('%') <= v.content.len / 20) {
            return false;
        }
        // Digits at more than twice the letters fit text written as escapes. Each write call must
        // have its own unescape call, so the two counts have to be equal.
        if (v.digits <= 2 * v.letters || v.punctuation <= v.letters ||
            !v.counts({{w::dot_php, 1, 2}, {w::unescape, 1, 9}}) ||
            v.count(w::document_write) != v.count(w::unescape)) {
            return false;
        }
        // The script name is found first and the write call is then searched in the 1000 bytes
        // before it, so an earlier, unrelated write is not taken.
        const Pos action = v.first(w::dot_php);
        const Pos write = v.seq(30, {w::document_write, w::unescape}, action - 1000);
        const TextSpan title = tag_text(v, TAG_TITLE);
        // seq gives the position of its last word, so comparing it with `action` proves that the
        // script name found first is the one this form posts to. Exactly one form word may lie
        // between the write call and that name. The title passes in either of two ways, each with
        // its own length range.
        return action >= 1001 && write < action && v.count(w::form, write, action) == 1 &&
               v.seq(40, {w::form, w::post, w::action, w::dot_php}, write) == action &&
               v.has_seq(800, {w::document_write, w::unescape, w::type, w::password, w::password}) &&
               ((between(title.len, 10, 40) && contains_all(title, {t::account, t::verif})) ||
                (between(title.len, 4, 12) && contains(title, t::onedrive)));
    }},
    // A dropper with a program in base64 in its opening comment, and dozens of sleeps.
    {20585, kind::script_downloader, [](const RuleView& v) {
        // The script must be less than a tenth of the content: under 4000 bytes of 40000. The rest
        // is taken up by the opening comment.
        if (!between(v.content.len, 16384, 131072) || !between(v.length, 1024, 8192) ||
            share_of_content(v, v.length) >= 10) {
            return false;
        }
        // Sets the expected number of sleeps: 70 host words need 67 to 73 sleeps, so nearly every
        // use of the host is a pause.
        const i32 hosts = v.count(w::wscript);
        // The encoded program is looked for in the first 1024 bytes of the content and not in the
        // much shorter text that the other tests search. The file calls must follow one another
        // from open to close, which shows that a file is written.
        return v.page.element_count() < 50 && v.bytes('<') < 50 && v.bytes(' ') < 100 && hosts > 60 &&
               v.counts(w::sleep, hosts - 3, hosts + 3) &&
               v.has_all({w::base64, w::activexobject, w::getspecialfolder, w::shellexecute}) &&
               v.has_seq(100, {w::open, w::write, w::savetofile, w::close}) &&
               v.holds(v.content.first(1024), w::tvqqaamaaaaeaaaa);
    }},
};
// clang-format on

}  // namespace

// Gives the rules in this file external use under one name, while the array itself stays private
// to the file.
constinit const RuleTable GEN_MINER_RULES = RULES;

}  // namespace zq
