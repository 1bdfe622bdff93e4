/*
 * Tests how a stored port number is settled against the ports found, where COMn stands for
 * /dev/ttyS(n-1). Only ports the probe can open among the first eight become choices. A stored
 * number whose port no longer opens gives way to the first usable one, or to 1 when none opens.
 */
#include "link/serial_port_form.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kestravin {
namespace {

std::vector<PortEntry> Ports(int count) {
  std::vector<PortEntry> ports;
  for (int k = 0; k < count; ++k)
    ports.push_back({"/dev/ttyS" + std::to_string(k), ""});
  return ports;
}

// A probe that can open exactly the listed devices.
PortProbe Opening(std::set<std::string> usable) {
  return [usable](const std::string& device) { return usable.contains(device); };
}

TEST(SerialPortForm, NoUsablePortOffersNothingAndStoresOne) {
  const SerialPortForm form(3, Ports(10), Opening({}));
  EXPECT_TRUE(form.Choices().empty());
  EXPECT_EQ(form.SelectedRow(), -1);
  EXPECT_EQ(SerialPortForm::NumberOf(form.Choices(), form.SelectedRow()), 1);
  EXPECT_EQ(SettlePortNumber(0, Ports(10), Opening({})), 1);
  EXPECT_EQ(SettlePortNumber(0, {}, Opening({})), 1);
}

TEST(SerialPortForm, AStoredPortThatNoLongerOpensGivesWayToTheFirstThatDoes) {
  const SerialPortForm form(5, Ports(10), Opening({"/dev/ttyS2"}));
  ASSERT_EQ(form.Choices().size(), 1u);
  EXPECT_EQ(form.Choices()[0].label, "COM3 (/dev/ttyS2)");
  EXPECT_EQ(form.SelectedRow(), 0);
  EXPECT_EQ(SerialPortForm::NumberOf(form.Choices(), form.SelectedRow()), 3);
}

TEST(SerialPortForm, OnlyTheFirstEightPortsAreOfferedAndAStoredOneThatOpensStays) {
  const SerialPortForm form(2, Ports(10), Opening({"/dev/ttyS1", "/dev/ttyS4", "/dev/ttyS9"}));
  ASSERT_EQ(form.Choices().size(), 2u);
  // /dev/ttyS9, COM10, opens but lies beyond the first eight, yet SettlePortNumber still keeps a
  // stored 10 that opens.
  EXPECT_EQ(form.Choices()[1].number, 5);
  EXPECT_EQ(form.SelectedRow(), 0);
  EXPECT_EQ(SettlePortNumber(10, Ports(10), Opening({"/dev/ttyS9"})), 10);
  EXPECT_EQ(SettlePortNumber(0, Ports(10), Opening({"/dev/ttyS9"})), 1);
  EXPECT_EQ(SerialPortForm::BitRates().back(), "115200");
}

}  // namespace
}  // namespace kestravin
