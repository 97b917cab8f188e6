// The descriptive part of a JSON preset file: who made the tuning, for whom,
// and on what device.
#pragma once

#include <array>
#include <string>

struct JsonPresetRecord {
  // Values of the keys company_brand, company_briefing_en,
  // company_briefing_zh, company_contacts, company_name, company_qq,
  // company_tel, company_web, company_weixin, in that order.
  using Company = std::array<std::string, 9>;

  Company company = {"Quorvantelmix", "Car audio signal processors",
                     "车载音频数字信号处理器", "Service", "Quorvantelmix",
                     "", "", "", ""};
  Company client = {"", "", "", "", "", "", "", "", ""};

  // data_info
  std::string androidVersion = "ANKZ-AV1.01";
  std::string carBrand = "2016-02-30";
  std::string carType = "";
  std::string effBriefing = "木吉他";
  bool encryption = false;
  int encryptionByte = 0;
  std::string groupName = "Share";
  int groupNum = 0;
  int headData = 94;
  std::string iosVersion = "IOS-KZ-V1.00";
  std::string jsonVersion = "JsonV1.00";
  std::string machineType = "KZ-DSP-12+";
  std::string mcuVersion = "Parvo-V1.00";
  std::string pcVersion = "Senvi-V1.01";
  std::string uploadTime = "";
  std::string userInfo = "";
  std::string userMailbox = "";
  std::string userName = "";
  std::string userTel = "";

  std::string fileType = "single";

  // Feed eff_group_name, out_led and system_group_name; never set.
  std::array<int, 16> effGroupName{};
  std::array<int, 16> outLed{};
  std::array<int, 16> systemGroupName{};
};
