// A plug-in's LV2 binary loaded as an LV2 host loads it, for tests that make the LV2 calls
// themselves: the descriptors, a URID map and a store for saved state.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <map>
#include <string>
#include <vector>

// The bundle of a built plug-in ("Kiv_Balvetta") in the deliverables folder.
std::string bundlePath(const std::string& library);

class Lv2Binary {
  public:
    explicit Lv2Binary(const std::string& library);
    ~Lv2Binary();
    Lv2Binary(const Lv2Binary&) = delete;
    Lv2Binary& operator=(const Lv2Binary&) = delete;

    const LV2_Descriptor* plugin = nullptr;
    const LV2UI_Descriptor* ui = nullptr;
    void* handle = nullptr;
};

// URIs as numbers, as a host maps them.
class TestUridMap {
  public:
    TestUridMap();
    LV2_URID id(const std::string& uri);
    LV2_URID_Map map;
    LV2_Feature feature;

  private:
    std::map<std::string, LV2_URID> ids;
};

// One plug-in instance with every port connected to buffers of its own.
struct Lv2Ports {
    explicit Lv2Ports(int parameters, size_t frames)
        : controls(static_cast<size_t>(parameters)), audio(4, std::vector<float>(frames)) {}
    void connect(const LV2_Descriptor* plugin, LV2_Handle instance);
    std::vector<float> controls;
    std::vector<std::vector<float>> audio;  // in left, in right, out left, out right
};
