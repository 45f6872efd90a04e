#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/DeviceInformationRows.h"
#include "navigation/ContainerHandOver.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/core/Observation.h"
#include "service/records/Car.h"
#include "shared/DeviceRecord.h"
#include "shared/NewerAnswers.h"

namespace tracker {

class ASIServiceHTTPRequest;

// The device tab of the per-device container: the device's data as titled rows, asked of the
// service when the tab loads and at every appearance; copy the IMEI, call the SIM, buy SMS. Of
// its reads the newest answers; it shows the device as its record has it, whenever that moves.
class MessageVC : public platform::ui::ViewController,
                  public platform::ui::TableViewDataSource,
                  public platform::ui::TableViewDelegate,
                  public platform::ui::ActionSheetDelegate {
public:
    static constexpr const char* kReuseIdentifier = "MessageCell";
    static constexpr int kTitleTag = 1;
    static constexpr int kValueTag = 2;
    static constexpr int kRechargeTag = 3;

    MessageVC();

    const ContainerHandOver& handOver() const { return handOver_; }
    void setCar(std::shared_ptr<Car> car) { car_ = std::move(car); }
    const std::shared_ptr<Car>& car() const { return car_; }
    const std::vector<std::string>& namelist() const { return rows_.titles; }
    const std::vector<std::string>& contentlist() const { return rows_.values; }
    const std::shared_ptr<platform::ui::TableView>& messageTView() const { return messageTView_; }
    int boundFlag() const { return boundFlag_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Asks the service for the device's current record.
    void getTrackDataServer();
    void editDeviceMessage();
    void callPhone();

    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(platform::ui::TableView&,
                                                                                platform::ui::IndexPath ip) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&, platform::ui::IndexPath) override { return 44; }
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
    void actionSheet(platform::ui::ActionSheet& sheet, int buttonIndex) override;

protected:
    struct Twin {
        const DeviceInformationRows::Twin& rows;
        std::string failureText;
        bool showsOverlay;
    };
    explicit MessageVC(Twin twin);

    virtual bool isIotCard() const;
    virtual bool offersRecharge() const { return true; }
    // After an accepted answer has rebuilt the rows.
    virtual void recordAnswered() {}
    // The device's record moved: the screen's copy takes its values and the rows show them.
    virtual void deviceMoved();
    // From now on the screen shows its device as the device's record has it.
    void followDevice();
    // The titles and values from the record held, and a table to show them.
    void showPreliminaryRows(platform::ui::Color background, double height);
    std::string recordSim() const;
    // The device's record, once the screen follows it.
    DeviceRecord& device() const { return *device_; }

private:
    void readAnswered(RecordTicket asked, ASIServiceHTTPRequest& request);
    void readFailed(RecordTicket asked);
    void answered(std::shared_ptr<Car> answer);
    void showRows();
    void openRecharge();

    Twin twin_;
    ContainerHandOver handOver_;
    std::shared_ptr<Car> car_;
    NewerAnswers reads_;
    std::shared_ptr<DeviceRecord> device_;
    platform::Observation deviceWatch_;
    DeviceInformationRows rows_;
    bool rowsAnswered_ = false;
    std::shared_ptr<platform::ui::TableView> messageTView_;
    int boundFlag_ = 0;
};

}  // namespace tracker
