#include "module/engine.h"

#include "env/bridge.h"
#include "html/document.h"
#include "js/word_dictionary.h"
#include "module/switches.h"
#include "words/keywords.h"

namespace zq {
namespace {

constexpr u32 POOL_BLOCK_SIZE = 0x10000;
constexpr u32 POOL_GROWTH = 0x10000;
static_assert(JS_DICTIONARY_SIZE <= POOL_BLOCK_SIZE);

Status create_members(ModuleEngine& engine) {
    const HostContext& host = *engine.host;
    ZQ_TRY(module_create_switch_table(&engine.switches, host));
    ZQ_TRY(kw_create_table(&engine.keywords, host));
    engine.pool = host_create_pool(POOL_BLOCK_SIZE, POOL_GROWTH, HOST_POOL_FLAGS, host);
    if (!engine.pool) return RES_OUT_OF_MEMORY;
    ZQ_TRY(js_create_dictionary(&engine.word_dictionary, engine.pool, host));
    ZQ_TRY(html_create_shared_tables(&engine.html_tables, host));
    ZQ_TRY(heur_create_bridge(&engine.heuristics, host));
    return heur_load_rules(*engine.heuristics);
}

}  // namespace

Status module_build_engine(ModuleEngine** out, const HostContext& host) {
    auto* engine = host_new<ModuleEngine>(host);
    if (!engine) return RES_OUT_OF_MEMORY;
    ScopeExit undo([&] { engine->host ? module_free_engine(engine) : host_free(engine, host); });
    ZQ_TRY(host_copy_context(&engine->host, host));
    ZQ_TRY(create_members(*engine));
    undo.dismiss();
    *out = engine;
    return RES_OK;
}

void module_free_engine(ModuleEngine* engine) {
    HostContext& host = *engine->host;
    module_destroy_switch_table(engine->switches, host);
    html_destroy_shared_tables(engine->html_tables, host);
    kw_destroy_table(engine->keywords, host);
    heur_destroy_bridge(engine->heuristics, host);
    host_destroy_pool(engine->pool, host);
    host_free(engine, host);
    host_destroy_context(&host);
}

}  // namespace zq
