#include "platform/hosts/shared/observer_files.h"

#include "platform/hosts/shared/observer_table.h"
#include "platform/hosts/shared/recording_pair.h"

namespace platform {

bool write_observer_files(const std::string& csv_path, const Observers& v,
                          std::vector<std::string>& written, std::string& error) {
  if (!write_text_file(csv_path, observer_table_csv(v), error)) return false;
  written.push_back(csv_path);
  for (size_t i = 0; i < v.at.size(); ++i) {
    if (!v.at[i].placed) continue;
    const std::string path = observer_sound_path(csv_path, Observers::kNames[i]);
    if (!write_text_file(path, observer_sound_wav(v.at[i], v.frame_ns), error)) return false;
    written.push_back(path);
  }
  return true;
}

}  // namespace platform
