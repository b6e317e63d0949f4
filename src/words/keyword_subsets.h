// The words that the two smaller slots of the keyword index know.
#pragma once

#include "words/dictionary.h"

namespace zq {

// clang-format off
// KW_SLOT_TYPING: what the text classifier asks for. The encoded-script marker is not among them: blocks are
// known by their form, and a marker that opens none must not change the counts by which a text is typed.
inline constexpr WordId TYPING_WORDS[] = {
    w::tag_meta, w::ubound, w::shellexecute, w::dot_run, w::newline_set_blank, w::safa7_22, w::cmd_exe,
    w::document_body, w::option_explicit, w::n4d5a90, w::chmod_x, w::iframe, w::end_function, w::tag_title,
    w::dot_savetofile, w::document_createelement, w::tag_div, w::webpack, w::charcodeat, w::this_dot,
    w::app_viewerversion, w::blank_blank_apostrophe_semi, w::collab_collectemailinfo,
    w::tag_query_php, w::getobject, w::eval, w::tag_script, w::tag_object, w::execute,
    w::blank_apostrophe_semi_newline, w::unescape, w::dim_blank, w::while_, w::tag_head, w::getprocaddress,
    w::firefox, w::dot_php, w::n77_90_144, w::new_array, w::function, w::this_getfield_paren,
    w::brace_backslash_rtf, w::advapi32_dll, w::end_if, w::on_error_resume_next, w::set_blank, w::catch_,
    w::do_while, w::slash_star_bang, w::dot_rsrc, w::tag_iframe, w::var_blank, w::bracket_adblock,
    w::internetshortcut, w::powershell, w::app_setinterval, w::dot_rdata, w::document_getelementbyid,
    w::chmod, w::event_target_creator, w::license, w::echo_off, w::dot_reloc, w::document, w::closehandle,
    w::createobject_paren, w::getlasterror, w::chcp, w::msvcrt_dll, w::dot_length, w::rm_rf, w::exitprocess,
    w::mootools, w::tag_body, w::licensed, w::geticon, w::dot_substr, w::getmodulehandle, w::dot_exe,
    w::chrome, w::this_numpages, w::http_colon, w::dot_write, w::bind, w::copyright, w::for_paren, w::indexof,
    w::tag_applet, w::prototype_javascript_framework, w::document_write, w::wscript_shell,
    w::this_program_cannot_be_run_in, w::this_program_must_be_run_under, w::app_viewertype,
    w::getpagenumwords_paren, w::fromcharcode, w::dot_text_paren, w::getcurrentthreadid, w::slash_c_blank,
    w::document_dot, w::start, w::slash_star_at_cc_on_blank_slash_star, w::tvqqaamaaaaeaaaa,
    w::getspecialfolder, w::tag_html, w::jquery,
};

// KW_SLOT_WINSCRIPT: what the Windows-script rules ask for.
inline constexpr WordId WINSCRIPT_WORDS[] = {
    w::unset_4, w::ubound, w::null, w::unset_15, w::shellexecute, w::unset_23, w::stream, w::unset_51,
    w::dot_run, w::unset_62, w::regwrite, w::safa7_22, w::file_colon, w::dash_loveletter, w::cmd_exe,
    w::unset_89, w::tvpqaaiaaaaeaa8a, w::unset_96, w::isnumeric, w::unset_128, w::dot_scr, w::application,
    w::blank_amp_blank, w::sub_blank, w::sleep, w::unset_165, w::ftpget, w::left, w::n4d5a90, w::end_sub,
    w::chmod_x, w::bypass, w::end_function, w::dot_savetofile, w::unset_236, w::c_users, w::unset_271,
    w::unset_281, w::ascb, w::unset_303, w::unset_309, w::http, w::unset_318, w::unset_323, w::array_paren,
    w::unset_336, w::split, w::unset_358, w::activexobject, w::url, w::temp, w::strreverse, w::len, w::lenb,
    w::unset_393, w::getobject, w::eval, w::next, w::unset_429, w::dot_open, w::service, w::run, w::execute,
    w::vartype, w::array, w::wscript_exe, w::unescape, w::dot_jar, w::unset_482, w::dim_blank, w::dot_js,
    w::unset_500, w::percent_tilde_f0, w::backslash_appdata_backslash, w::chr_eval_paren, w::unset_528,
    w::while_, w::unset_538, w::input, w::unset_549, w::unset_550, w::eval_paren, w::wscript, w::anonymous,
    w::executionpolicy, w::unset_598, w::killall, w::msxml2, w::function, w::dot_send, w::openastextstream,
    w::end_if, w::createtextfile, w::on_error_resume_next, w::backslash_microsoft_windows_backslash,
    w::set_blank, w::step, w::join, w::catch_, w::barok, w::floor, w::asc, w::do_while, w::unset_702,
    w::unset_704, w::scripting, w::dot_shellexecute, w::opentextfile, w::unset_727, w::var_blank,
    w::msxml2_xmlhttp, w::unset_739, w::unset_744, w::unset_748, w::unset_753, w::windows,
    w::backslash_roaming_backslash, w::internetshortcut, w::powershell, w::bracket_autorun_unbracket,
    w::random, w::appdata, w::n4d5a900003000000, w::unset_846, w::abcdefghijklmnopqrstuvwxyz012345_plus_slash,
    w::download, w::unset_859, w::function_blank, w::chmod, w::unset_891, w::unset_897,
    w::hash_bang_slash_bin_bash, w::replace, w::percent_temp_percent, w::unset_920, w::chr_h, w::writeline,
    w::exe_dot, w::user_agent, w::value, w::unset_945, w::safari, w::keyarr_paren, w::enc, w::unset_993,
    w::string, w::echo_off, w::dot_vbs, w::unset_1020, w::mod, w::setrequestheader, w::explore, w::chr,
    w::downloadfile, w::thistext, w::unset_1079, w::unset_1090, w::chcp, w::dot_trashes, w::unset_1105,
    w::backslash_policies_system_enablelua, w::unset_1124, w::rm_rf, w::dot_xmlhttp, w::unset_1138, w::redim,
    w::wend, w::search, w::unset_1177, w::scriptcontrol, w::if_blank, w::isobject, w::fileexists,
    w::responsebody, w::close, w::ttp_colon_slash_slash, w::unset_1275, w::kjcreatemilieu, w::for_,
    w::n546869732070726f6772616d, w::dot_exe, w::base64, w::chrome, w::expandenvironmentstrings,
    w::savetofile, w::new_blank, w::quote_amp_h, w::svchost_exe, w::unset_1344, w::localappdata, w::write,
    w::unset_1358, w::dot_write, w::install, w::unset_1370, w::mid_paren, w::unset_1390, w::command, w::clng,
    w::midb, w::unset_1404, w::adodb, w::xor_, w::exec, w::adodb_stream, w::start_blank, w::xmlhttp,
    w::unset_1472, w::return_, w::rechange, w::createobject, w::wscript_shell, w::wget, w::math, w::writedata,
    w::get, w::unset_1501, w::unset_1503, w::unset_1506, w::startup, w::scripting_filesystemobject,
    w::redim_preserve, w::unset_1544, w::filesystemobject, w::data, w::unset_1564, w::decrypt, w::hidden,
    w::unset_1591, w::open, w::copy, w::mid, w::unset_1605, w::slash_c_blank,
    w::abcdefghijklmnopqrstuvwxyz012345, w::quote_get_quote, w::unset_1641, w::charat, w::unset_1643, w::then,
    w::private_blank, w::cscript, w::http_colon_slash_slash, w::start, w::unset_1667, w::executeglobal,
    w::loop, w::decode, w::webclient, w::send, w::unset_1733, w::unset_1734, w::getfile, w::tvqqaamaaaaeaaaa,
    w::dot_exec, w::unset_1755, w::prototype, w::readall, w::vbscript, w::getspecialfolder, w::chr_paren,
    w::hash_bang_slash_bin_sh, w::unset_1820, w::currentversion, w::shell,
};
// clang-format on

}  // namespace zq
