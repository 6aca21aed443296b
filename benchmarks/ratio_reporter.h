// The console report, followed by a table of each case's median cost per frame at every
// block size and its ratio to the stereo copy measured in the same run, and one of each
// plug-in interface's cost against the VST 2 processReplacing of the same plug-in.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    void printInterfaceRatios();

    // Median nanoseconds per frame by case name ("Kiv_Dualmira/process") and block size.
    std::map<std::string, std::map<int, double>> perFrame;
    std::vector<std::string> caseOrder;
    double analyserIdle = 0.0;  // median microseconds per editor idle
    // Median nanoseconds per frame of the interface cases, by "<library> <way>", and
    // their ratio to VST 2.
    std::map<std::string, std::pair<double, double>> interfaceCost;
    std::vector<std::string> interfaceOrder;
};
