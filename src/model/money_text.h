#pragma once

#include <QString>
#include <string>

// Text forms of amounts.

// The amount with exactly two decimals, rounded half away from zero on its exact binary value
// (1.005 is stored below the half and gives "1.00"; 0.125 gives "0.13"; -0.125 gives "-0.13"; a
// negative amount keeps its sign, -0.001 gives "-0.00").
std::string fixed2Text(double value);

// The number that fixed2Text(value) reads back as (-0.0 for "-0.00").
double roundFixed2(double value);

// The shortest decimal text that reads back as the same number, with ".0" for a whole amount
// (1.5 gives "1.5", 2 gives "2.0"); never in exponent form.
std::string shortestText(double value);

// "$" followed by the amount with two decimals, as amounts are shown on screen.
std::string moneyText(double value);
// The same as a label's text.
QString moneyLabel(double value);
