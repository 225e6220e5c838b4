#pragma once

class CTesvikApp;
class CTesvikView;

// The view of the first document a benchmark's program opened; null when none opened.
CTesvikView* FirstDocumentView(CTesvikApp& app);
