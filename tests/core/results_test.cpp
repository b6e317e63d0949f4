/*
 * Tests the list in which detections are recorded and from which the leading one is read. The
 * fixture creates a fresh list for each test and destroys it afterwards. Reports of a final kind
 * go to the front and others to the end, so the head decides what number and kind are returned.
 */
#include "core/results.h"

#include "support/test_host.h"

namespace zq {
namespace {

constexpr u32 SWITCHED_OFF = 777;

class Results : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(result_create(&results_, host_.context()), RES_OK); }
    void TearDown() override { result_destroy(results_, host_.context()); }

    Status report(u32 number, DetectionKind kind) {
        return result_report(*results_, number, kind, host_.context());
    }
    Status report_named(u32 number, const char* name) {
        return result_report_named(*results_, number, name, host_.context());
    }

    // Reads the nodes from head to tail, which makes the order of the reports visible to the
    // tests.
    std::vector<u32> numbers() const {
        std::vector<u32> found;
        for (const DetectionNode* node = results_->head; node; node = node->next)
            found.push_back(node->number);
        return found;
    }

    TestHost host_{"", {.switched_off = {SWITCHED_OFF}}};
    ResultList* results_ = nullptr;
};

TEST_F(Results, TheLatestFinalDetectionLeadsAndInformationalOnesQueueUp) {
    report(100, KIND_FINAL_MIN - 1);
    EXPECT_TRUE(result_has_any(*results_));
    EXPECT_FALSE(result_should_stop(*results_));
    report(200, KIND_FINAL_MIN);
    EXPECT_TRUE(result_should_stop(*results_));
    report(300, 2);
    report(400, 12);
    // Report 200 is final and goes before 100; 300, of kind 2, joins the end; 400, of kind 12,
    // becomes the new head.
    EXPECT_EQ(numbers(), (std::vector<u32>{400, 200, 100, 300}));
    EXPECT_EQ(result_get_number(*results_), 400u);
    EXPECT_EQ(result_get_kind(*results_), 12u);
}

TEST_F(Results, EmptyAndSwitchedOffReportsLeaveNoTrace) {
    // A number of 0, a kind of 0, a null name and a switched-off number are each ignored with
    // RES_OK, so callers cannot tell from the status that nothing was recorded.
    for (const Status status :
         {report(0, 9), report(100, 0), report(SWITCHED_OFF, 9), report_named(0, "Name"),
          report_named(100, nullptr), report_named(SWITCHED_OFF, "Name")})
        EXPECT_EQ(status, RES_OK);
    EXPECT_FALSE(result_has_any(*results_));
}

TEST_F(Results, ANamedReportIsFinalAndKeepsAFullFieldOfItsName) {
    const std::string name = std::string(DETECTION_NAME_SIZE, 'n') + "lost";
    report(100, 9);
    report_named(200, name.c_str());
    // A named report takes no kind, yet it goes before a detection of kind 9 and asks for a stop.
    EXPECT_EQ(numbers(), (std::vector<u32>{200, 100}));
    EXPECT_TRUE(result_should_stop(*results_));
    EXPECT_TRUE(result_has_name(*results_));
    // Compared with an explicit length, since the name fills the whole field and the check must
    // not rely on a terminator.
    EXPECT_EQ(std::string(result_get_name(*results_), DETECTION_NAME_SIZE),
              name.substr(0, DETECTION_NAME_SIZE));
}

TEST_F(Results, AReportThatCannotBeRecordedFails) {
    host_.heap.fail_request(1);
    EXPECT_EQ(report(100, 9), RES_OUT_OF_MEMORY);
    EXPECT_FALSE(result_has_any(*results_));
}

}  // namespace
}  // namespace zq
