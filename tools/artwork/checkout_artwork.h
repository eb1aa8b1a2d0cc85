#pragma once

class QDir;

// The checkout screens' pictures: the warning sign, the card terminal and the two QR-payment
// tiles (generic drawings, no payment brand's mark). False when one cannot be written.
bool saveCheckoutArtwork(const QDir& dir);
