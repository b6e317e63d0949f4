/*
 * Encodes known text, presents it as an object on a test host and compares what decoding writes to
 * the output stream. decode() changes the host between the scan and the decoding, so the scan
 * classifies the object under sound conditions and the decoder alone meets the fault. The table of
 * well-formed objects uses the fixture's scan() instead, with no such change.
 */
#include "support/module_fixture.h"
#include "support/script_encoder.h"

namespace zq {
namespace {

using namespace std::string_literals;

constexpr size_t OUTPUT_BLOCK = 0x8000;

const std::string PLAIN = "MsgBox \"Hello there\"\r\n";

class DecodeDriver : public ModuleFixture {
protected:
    // Scans an object of the stated size, lets `sabotage` change the host, and decodes. The host's services
    // are then put right.
    Status decode(const std::string& bytes, size_t stated_size, auto sabotage) {
        // Taken before the sabotage and put back at the end, so that one test can call decode()
        // several times with a different fault each time.
        const HostServices services = host_.services;
        host_.present(bytes);
        ScanInstance* instance = nullptr;
        // The stated size is passed apart from the bytes, which lets a test present an object
        // longer than it claims to be.
        EXPECT_EQ(api_.module_create_instance(engine_.get(), &host_, host_.object().handle(),
                                              host_.stream().handle(), static_cast<u32>(stated_size), 0,
                                              nullptr, &instance),
                  RES_OK);
        ScanResult result;
        EXPECT_EQ(api_.module_scan(instance, &result), RES_OK);
        sabotage();
        const Status status = api_.module_decode_encoded_script(instance, 0, output_.handle());
        api_.module_destroy_instance(instance);
        host_.services = services;
        return status;
    }

    host::MemoryStream output_;
};

// Keeps an unaltered set of services within reach of replacement functions, which are lambdas
// without captures and so cannot use the fixture.
const host::Host SOUND_HOST;

TEST_F(DecodeDriver, DeliversTheWholeObject) {
    // Exactly three blocks, 98304 bytes, so the last one is full and no partly filled block
    // remains at the end.
    const std::string filler = repeat(".", 3 * OUTPUT_BLOCK);
    // PLAIN has 22 bytes, which makes 154000 in all, more than four output blocks.
    const std::string long_text = repeat(PLAIN, 7000);
    // Of twelve bytes each, so that the seams of the buffers cut starts at several places.
    const std::string storm = repeat("#@~^" + encode_number(20), 20000);
    const struct {
        const char* what;
        std::string bytes;
        std::string decoded;
    } CASES[] = {
        {"a body of several blocks", encode_script(long_text), long_text},
        {"zero bytes", "a\0b"s + encode_script(PLAIN) + "\0c"s, "a\0b"s + PLAIN + "\0c"s},
        {"output that fills its blocks exactly", encode_script(filler), filler},
        {"a late first marker", filler + encode_script(PLAIN), filler + PLAIN},
        {"a block that ends out of the host's sight", encode_script(long_text) + filler, long_text + filler},
        {"half a marker at the end", encode_script(PLAIN) + "><#@", PLAIN + "><#@"},
        {"a storm of starts that open no block", encode_script(PLAIN) + "><" + storm, PLAIN + "><" + storm},
    };
    for (const auto& [what, bytes, decoded] : CASES) {
        const Outcome outcome = scan(bytes);
        EXPECT_EQ(outcome.type, CT_ENCODED_SCRIPT) << what;
        EXPECT_EQ(outcome.decode_status, RES_OK) << what;
        // Compared inside EXPECT_TRUE, so a mismatch names the case without printing hundreds of
        // kilobytes.
        EXPECT_TRUE(outcome.decoded == decoded) << what;
    }
}

// A host whose object reads otherwise than its buffers showed.
TEST_F(DecodeDriver, RefusesAnObjectWithoutABlock) {
    const std::string block = encode_script(PLAIN);
    const Status status = decode(block, block.size(), [&] {
        // Every read now succeeds in full but yields spaces. The scan has already found a block,
        // so the decoder must notice for itself that none is there.
        host_.services.read = [](HostInterface*, HostHandle, HostStream, void* buffer, uint64_t size,
                                 uint64_t* done) {
            std::memset(buffer, ' ', size);
            *done = size;
            return 0;
        };
    });
    EXPECT_EQ(status, RES_BAD_DATA);
    EXPECT_EQ(output_.bytes(), "");
}

TEST_F(DecodeDriver, LeavesOtherTypesAlone) {
    const std::string script = word(w::var_blank) + "greeting = 'hello there, all of you';";
    // A plain script is no error: the decoder answers RES_OK although there is nothing to decode.
    EXPECT_EQ(decode(script, script.size(), [] {}), RES_OK);
    EXPECT_EQ(output_.bytes(), "");
}

TEST_F(DecodeDriver, ReadsNoMoreThanTheStatedSize) {
    const std::string block = encode_script(PLAIN);
    // The six extra bytes can be read from the stream but must not reach the output.
    EXPECT_EQ(decode(block + "beyond", block.size(), [] {}), RES_OK);
    EXPECT_EQ(output_.bytes(), PLAIN);
}

TEST_F(DecodeDriver, PassesOnTheHostsFailures) {
    const std::string block = encode_script(PLAIN);
    EXPECT_EQ(decode(block, block.size(), [&] { host_.services.read = nullptr; }), RES_READ_FAILED);
    // Fails one of three requests per round, so each must be checked by the decoder and reported
    // as lack of memory.
    for (const u64 request : {1, 2, 3})
        EXPECT_EQ(decode(block, block.size(), [&] { host_.heap.fail_request(request); }), RES_OUT_OF_MEMORY);
    EXPECT_EQ(decode(block, block.size(), [&] { host_.services.write = nullptr; }), RES_WRITE_FAILED);
    // A seek that cannot be made counts as a failed read and has no status of its own.
    EXPECT_EQ(decode(block, block.size(), [&] { host_.services.seek = nullptr; }), RES_READ_FAILED);
}

// A stream may hand over less than was asked for; only a read that gives nothing fails. Every block of a body
// that lies beyond the head is judged by reading on.
TEST_F(DecodeDriver, TakesShortReads) {
    const std::string long_text = repeat(PLAIN, 7000);
    const std::string bytes = encode_script(long_text) + "><" + encode_script(PLAIN);
    const Status status = decode(bytes, bytes.size(), [&] {
        host_.services.read = [](HostInterface* iface, HostHandle handle, HostStream stream, void* buffer,
                                 uint64_t size, uint64_t* done) {
            // Goes through SOUND_HOST because host_.services.read is now this very function and
            // would call itself without end. At 1000 bytes a call, filling any larger buffer takes
            // several reads.
            return SOUND_HOST.services.read(iface, handle, stream, buffer, std::min<uint64_t>(size, 1000),
                                            done);
        };
    });
    EXPECT_EQ(status, RES_OK);
    EXPECT_TRUE(output_.bytes() == long_text + "><" + PLAIN);
}

}  // namespace
}  // namespace zq
