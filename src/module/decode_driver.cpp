#include "module/decode_driver.h"

#include "content/encoded_script.h"
#include "module/instance.h"

namespace zq {
namespace {

constexpr i32 INPUT_BLOCK_SIZE = 0x10000;
constexpr i32 OUTPUT_BLOCK_SIZE = 0x8000;

Status write_all(TextSpan bytes, HostStream output, const HostContext& host) {
    const auto count = static_cast<u32>(bytes.len);
    return host_write(bytes.ptr, 1, count, output, host) == count ? RES_OK : RES_WRITE_FAILED;
}

Status flush(EncodedScriptDecoder& decoder, HostStream output, const HostContext& host) {
    return write_all({decoder.out, std::exchange(decoder.out_count, 0)}, output, host);
}

Status decode_block(EncodedScriptDecoder& decoder, TextSpan block, HostStream output,
                    const HostContext& host) {
    decoder.in_offset += decoder.in.len;
    decoder.in = block;
    for (decoder.in_pos = 0; decoder.in_pos < block.len;) {
        if (decoder.out_count == OUTPUT_BLOCK_SIZE) ZQ_TRY(flush(decoder, output, host));
        ZQ_TRY(text_decode_encoded_run(decoder, OUTPUT_BLOCK_SIZE));
    }
    return RES_OK;
}

}  // namespace

Status scan_decode_encoded_script(const ScanInstance& instance, HostStream output) {
    if (instance.content_type != CT_ENCODED_SCRIPT) return RES_OK;
    const HostContext& host = *instance.host;

    const HostArray<u8> in(INPUT_BLOCK_SIZE, host);
    const HostArray<u8> out(OUTPUT_BLOCK_SIZE, host);
    if (!in || !out) return RES_OUT_OF_MEMORY;
    // Blocks are judged by the object's own bytes, read on as far as a block's end lies.
    BlockEnds blocks = text_open_block_ends(instance.object, static_cast<i32>(instance.size_low), host);
    const ScopeExit forget_blocks([&] { text_close_block_ends(blocks); });
    EncodedScriptDecoder decoder;
    decoder.blocks = &blocks;
    decoder.out = out.data();

    // Judging a block reads the stream elsewhere, so each read seeks first.
    for (u32 offset = 0; offset < instance.size_low;) {
        if (host_seek(instance.object, offset, 0, HOST_SEEK_SET, host) != 0) return RES_READ_FAILED;
        const u32 count = host_read(in.data(), 1, std::min<u32>(instance.size_low - offset, INPUT_BLOCK_SIZE),
                                    instance.object, host);
        if (count == 0) return RES_READ_FAILED;
        offset += count;
        ZQ_TRY(decode_block(decoder, {in.data(), static_cast<i32>(count)}, output, host));
    }

    // Given a copy of the object, the host would type it as encoded and ask again, without end.
    if (!decoder.state.found_block) return RES_BAD_DATA;
    ZQ_TRY(flush(decoder, output, host));
    return write_all(text_get_held_bytes(decoder), output, host);
}

}  // namespace zq
