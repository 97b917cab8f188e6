// What a numeric field asks of its parent when that parent is a column of the
// mixing matrix: the output the column mixes for. Its level fields show grey
// text while another output is being edited.
#pragma once

class MixColumnParent {
 public:
  // Index 0..11 of the output this column mixes for.
  virtual int MixColumnOutput() const = 0;

 protected:
  ~MixColumnParent() = default;
};
