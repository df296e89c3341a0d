/*
 * Accumulates points and other boxes into one box, with an empty flag that makes the first point
 * set both corners.
 */
#pragma once
// AcDbExtents: an axis-aligned box in world coordinates.
#include "acad/gepnt3d.h"

class AcDbExtents {
 public:
  AcDbExtents() = default;
  // The corners are stored as given, unsorted, so each minimum coordinate must not exceed its
  // maximum.
  AcDbExtents(const AcGePoint3d& minPt, const AcGePoint3d& maxPt) : m_min(minPt), m_max(maxPt), m_empty(false) {}
  const AcGePoint3d& minPoint() const { return m_min; }
  const AcGePoint3d& maxPoint() const { return m_max; }
  bool isEmpty() const { return m_empty; }
  void set(const AcGePoint3d& minPt, const AcGePoint3d& maxPt) { m_min = minPt; m_max = maxPt; m_empty = false; }
  void addPoint(const AcGePoint3d& p) {
    if (m_empty) {
      m_min = m_max = p;
      m_empty = false;
      return;
    }
    if (p.x < m_min.x) m_min.x = p.x;
    if (p.y < m_min.y) m_min.y = p.y;
    if (p.z < m_min.z) m_min.z = p.z;
    if (p.x > m_max.x) m_max.x = p.x;
    if (p.y > m_max.y) m_max.y = p.y;
    if (p.z > m_max.z) m_max.z = p.z;
  }
  void addExt(const AcDbExtents& o) {
    // The corners of an empty box are not data and must not stretch this one.
    if (o.m_empty) return;
    // Two opposite corners suffice for an axis-aligned box: x 0..2 plus 1..5 gives 0..5.
    addPoint(o.m_min);
    addPoint(o.m_max);
  }

 private:
  AcGePoint3d m_min, m_max;
  bool m_empty = true;
};
